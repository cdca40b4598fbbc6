#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
}

namespace vexa::quotations {

/// How the grouped PDF groups a quotation's lines.
struct GroupedLinesOptions
{
    /// TEKPDFGRP "TEKGRUP": by the line group TEKGRUP; else by the stock
    /// group TEKGRUP1.
    bool byLineGroup = true;
    /// TEKPDFSIRA "SIRANO": groups in the order of their first line; else
    /// by code.
    bool firstLineOrder = false;
    /// TEKPDFALTGRP "E": each group sub-grouped by the other group field.
    bool subGroups = false;
    /// The folder of the group pictures (DOCPATH/TEKGRUP) and the logo's
    /// file (TEKPDFLOGO/TEKGRUPM.jpg); empty: none.
    QString groupPictures;
    QString logo;
};

/// The options the firm's parameters give, for a quotation whose header is
/// `header`.
GroupedLinesOptions groupedLinesOptions(core::Session &session, const platform::Dataset &header);

/// Fills `out` with `lines` in group order: every column of the lines, then
/// GRUPKOD and ALTGRUPKOD (the group and sub-group codes, a missing code
/// empty; ALTGRUPKOD empty without sub-groups), TEKGRUPACIK, TEKGRUPACIK2
/// (the group code's texts), TEKGRUPACIK3 (the first STOKACIK2 of the
/// group's lines by SIRANO), TEKGRUPACIK1, TEKGRUPACIK12 (the sub-group
/// code's texts), and the picture files TEKRESIM (the stock's first ".jpg"
/// document), GRUPRESIM, ALTGRUPRESIM and LOGO, empty when there is none.
/// Rows go by group, sub-group code, then SIRANO. Nothing is written to the
/// database.
void groupLines(core::Session &session, const platform::Dataset &lines, const GroupedLinesOptions &options,
                platform::MemoryDataset &out);

} // namespace vexa::quotations
