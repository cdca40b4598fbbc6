#pragma once

#include "core/settings/formats.h"

#include <QHash>
#include <QString>

namespace vexa::core {

/// The tables whose amounts take decimals of their own in place of the
/// firm's price and account decimals (a quotation's BFiyatDecTek and
/// CarDecTeklif), a part of the application's registry that the subsystem
/// owning the table fills. Quantities and rates keep theirs in every table
/// (floatFormats).
///
///     registry.part<ColumnDecimals>().add(u"TEKHAR"_s, {&Formats::BFiyatDecTek, &Formats::CarDecTeklif});
class ColumnDecimals
{
public:
    /// Which of the session's Formats a table's prices (FIYAT) and its other
    /// amounts take.
    struct Decimals
    {
        int Formats::*price;
        int Formats::*amount;
    };

    void add(const QString &table, Decimals decimals) { m_tables.insert(table.toUpper(), decimals); }
    /// The decimals of `table` (compared ignoring case): its own, or
    /// BFiyatDec and CarDec.
    Decimals of(const QString &table) const
    {
        return m_tables.value(table.toUpper(), {&Formats::BFiyatDec, &Formats::CarDec});
    }

private:
    QHash<QString, Decimals> m_tables;
};

} // namespace vexa::core
