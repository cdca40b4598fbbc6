#pragma once

#include "tools/sysdef/sourcereader.h"
#include "tools/sysdef/sysdefmodel.h"

namespace vexa::tools {

/// A `screen` block: one shipped screen as YITML rows, the form row
/// (XITM "0000") from the block's line and one item row per further line.
/// Items are numbered XITM "0001", "0002", ... and get tab order XTAB 1, 2, ...
/// in line order; docs/sysdef-format.md gives the line forms.
class ScreenBlock
{
public:
    /// The file's table the rows go to.
    static constexpr const char *Table = "YITML";

    /// Reads the block that begins with the line `header` (tokens of its
    /// line, `screen` first) into `model`.
    static void parse(SourceReader &reader, const QList<SourceReader::Token> &header, SysdefModel &model);
};

} // namespace vexa::tools
