#pragma once

#include "stock/movements/stockmovement.h"

#include <QDateTime>

#include <deque>

namespace vexa::testing {

/// Stock movement lines a test gathers and then writes at once. Each is a
/// slip's line of `quantity` base units in depot MERKEZ at net `amount` TL,
/// a purchase ("Alış") on "G" and a sale ("Satış") on "C", keyed from 1
/// with FISNO 100 above its key; the line stays the caller's to change
/// until the write, however many lines follow it.
class MovementLines
{
public:
    stock::StockMovement &add(const char *code, const char *gc, double quantity, double amount, const QDateTime &when)
    {
        stock::StockMovement &m = m_lines.emplace_back();
        m.REFNO = ++m_lastKey;
        m.FISNO = 100 + m.REFNO;
        m.STOKKOD = QLatin1String(code);
        m.GC = QLatin1String(gc);
        m.MIKTAR = quantity;
        m.BCARPAN = 1;
        m.DEPOKOD = QStringLiteral("MERKEZ");
        m.TARIH = when;
        m.FISTURU = m.isIncoming() ? QStringLiteral("Alış") : QStringLiteral("Satış");
        m.DOVKOD = QStringLiteral("TL");
        m.NETTUTARD = amount;
        return m;
    }

    /// Inserts the lines gathered since the last write.
    void write(platform::Database &db)
    {
        for (const stock::StockMovement &m : m_lines)
            stock::insertMovement(db, m);
        m_lines.clear();
    }

private:
    std::deque<stock::StockMovement> m_lines;
    double m_lastKey = 0;
};

} // namespace vexa::testing
