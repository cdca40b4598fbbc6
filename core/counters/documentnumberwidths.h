#pragma once

#include "core/parameters/intparameter.h"

#include <QHash>
#include <QString>

namespace vexa::core {

/// The tables whose running document numbers EvrakNoAl zero-fills, each to
/// the width a firm parameter of its own holds (a document's number to the
/// digits its subsystem's parameter says), a part of the application's registry that the
/// subsystem owning the table fills with the parameter it declares. A table
/// without an entry is not filled.
///
///     registry.part<DocumentNumberWidths>().add(table, parameters::NumberWidth);   // in the owner's module class
class DocumentNumberWidths
{
public:
    void add(const QString &table, const IntParameter &width) { m_widths.insert(table.toUpper(), width); }
    /// The width parameter of `table` (compared ignoring case); none without
    /// one.
    const IntParameter *widthOf(const QString &table) const
    {
        const auto found = m_widths.constFind(table.toUpper());
        return found == m_widths.cend() ? nullptr : &*found;
    }

private:
    QHash<QString, IntParameter> m_widths;
};

} // namespace vexa::core
