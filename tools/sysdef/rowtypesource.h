#pragma once

#include "tools/sysdef/sysdefmodel.h"

#include <QString>

namespace vexa::tools {

/// The C++ row type of a table whose table line says `rowtype`
/// (docs/sysdef-format.md, "Row types"): a header and a source file with the
/// struct NAMERow, one typed member per column in the table's order, its
/// column list, its reads from a query's row and a dataset's record, its
/// write into a record, its bound values and its comparison. The texts name
/// no path and no time, so that every checkout generates the same bytes.
class RowTypeSource
{
public:
    /// `module` is the module's folder name: the namespace is vexa::`module`,
    /// the header's include path `module`/rows/`fileStem`.h.
    RowTypeSource(const TableDef &table, const QString &module);

    /// The struct's name: "CariharRow" for CARIHAR, "KartEkRow" for KART_EK.
    static QString typeName(const QString &table);
    /// The files' name without suffix: the table's name in lower case.
    static QString fileStem(const QString &table);

    QString header() const;
    QString source() const;

private:
    QString includePath() const;

    const TableDef &m_table;
    QString m_module;
    QString m_type;
};

} // namespace vexa::tools
