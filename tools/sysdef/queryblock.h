#pragma once

#include "tools/sysdef/sourcereader.h"
#include "tools/sysdef/sysdefmodel.h"

namespace vexa::tools {

/// A `query` block: the conditions page of a list report as YSORGU rows,
/// the query's own row (SIRA 0: its caption and size) from the block's line
/// and one row per further line, numbered SIRA 1, 2, ... in line order. A
/// line is one condition (a date or a code range, a text, a number, a
/// choice, a free condition on a table's column, a note) with the object
/// names of its edits; docs/sysdef-format.md gives the line forms.
class QueryBlock
{
public:
    /// The file's table the rows go to.
    static constexpr const char *Table = "YSORGU";

    /// A table, or a column of one, that a query's lookup or free condition
    /// names; `column` empty for a table alone.
    struct Reference
    {
        SourceLocation where;
        QString who;
        QString table;
        QString column;
    };

    /// Reads the block that begins with the line `header` (tokens of its
    /// line, `query` first) into `model`.
    static void parse(SourceReader &reader, const QList<SourceReader::Token> &header, SysdefModel &model);
    /// Refuses a query given twice, in the rows of every form.
    static void checkNames(const SysdefModel &model);
    /// What the queries' rows name: each lookup's table and key column, each
    /// free condition's table and the column it starts on.
    static QList<Reference> references(const SysdefModel &model);
};

} // namespace vexa::tools
