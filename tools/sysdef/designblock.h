#pragma once

#include "tools/sysdef/sourcereader.h"
#include "tools/sysdef/sysdefmodel.h"

namespace vexa::tools {

/// A `design` block: one shipped list, form or report design as YRAPHARM
/// rows, the header row (SECTIP "M") from the block's line and one item row
/// per further line, each carrying the design's code, number and kind.
/// docs/sysdef-format.md gives the line forms.
class DesignBlock
{
public:
    /// The file's table the rows go to.
    static constexpr const char *Table = "YRAPHARM";

    /// Reads the block that begins with the line `header` (tokens of its
    /// line, `design` first) into `model`.
    static void parse(SourceReader &reader, const QList<SourceReader::Token> &header, SysdefModel &model);
    /// Numbers the RAPHARNO of every block row in source order, after the
    /// highest number that rows written as `rows` or `row` give: the list
    /// builders read a design's rows in RAPHARNO order.
    static void assignKeys(SysdefModel &model);
};

} // namespace vexa::tools
