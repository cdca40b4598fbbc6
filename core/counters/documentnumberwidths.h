#pragma once

#include <QHash>
#include <QString>

namespace vexa::core {

/// The tables whose running document numbers EvrakNoAl zero-fills, each to
/// the width a firm parameter of its own holds (a quotation's number to
/// TEKEVRCHRSAY digits), a part of the application's registry that the
/// subsystem owning the table fills. A table without an entry is not filled.
///
///     registry.part<DocumentNumberWidths>().add(u"TEKLIF"_s, u"TEKEVRCHRSAY"_s);
class DocumentNumberWidths
{
public:
    void add(const QString &table, const QString &parameter) { m_parameters.insert(table.toUpper(), parameter); }
    /// The parameter of `table` (compared ignoring case); empty without one.
    QString parameterOf(const QString &table) const { return m_parameters.value(table.toUpper()); }

private:
    QHash<QString, QString> m_parameters;
};

} // namespace vexa::core
