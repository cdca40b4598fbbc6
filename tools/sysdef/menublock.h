#pragma once

#include "tools/sysdef/sourcereader.h"
#include "tools/sysdef/sysdefmodel.h"

namespace vexa::tools {

/// A `menu` block: YMENUSYS rows, one a line, each named by its menu code.
/// A code is two digits (a menu group) or four, six or eight (each further
/// pair one level below); a row's parent is the row whose code is its own
/// without the last pair, so no row names its parent by number.
/// docs/sysdef-format.md gives the line form.
class MenuBlock
{
public:
    /// The file's table the rows go to.
    static constexpr const char *Table = "YMENUSYS";

    /// Reads the block that begins with the line `header` (tokens of its
    /// line, `menu` first) into `model`.
    static void parse(SourceReader &reader, const QList<SourceReader::Token> &header, SysdefModel &model);
    /// Numbers the ID of every block row in source order, after the highest
    /// ID that rows written as `rows` or `row` give, and sets its PARENT_ID:
    /// the parent's ID, -1 for a group. Refuses, in the rows of every form, a
    /// malformed or repeated code and a code without its parent row.
    static void assignKeys(SysdefModel &model);
};

} // namespace vexa::tools
