/*
 * Decides whether a unit of a card may be saved or erased by counting the card's rows in
 * STOKBIRIM. Both functions only read: they return the message to refuse with, or no value when
 * the unit may pass, and the write is left to the caller.
 */
#include "stock/cards/stockunits.h"

#include "stock/stockmessages.h"

#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

std::optional<QString> unitRefusal(platform::Database &db, const StockUnit &unit, const QString &storedBirim)
{
    const QString birim = unit.BIRIM.trimmed();
    const QString mbirim = unit.MBIRIM.trimmed();
    // Two blank units are equal as well, so a row without any unit stops here.
    if (birim == mbirim)
        return messages::UnitIsItsMainUnit;
    if (!mbirim.isEmpty()) {
        if (unit.BCARPAN <= 0)
            return messages::FactorAboveZero;
        // The unit named must itself be a main row, so units are one level deep: with KOLI
        // expressed in ADET, a PALET expressed in KOLI is refused.
        const int mains = db.scalar(u"SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND BIRIM = :MBIRIM "
                                    "AND COALESCE(MBIRIM, '') = ''"_s,
                                    {{u"STOKKOD"_s, unit.STOKKOD}, {u"MBIRIM"_s, mbirim}})
                              .toInt();
        if (mains == 0)
            return messages::MainUnitMissing;
        return std::nullopt;
    }
    if (unit.BCARPAN != 1)
        return messages::MainFactorOne;
    // The row itself, under the unit it is stored with, is no other main unit.
    const QString stored = storedBirim.trimmed().isEmpty() ? birim : storedBirim.trimmed();
    // Renaming ADET to PAKET leaves out both names and counts 0. For a new row both conditions
    // name the same unit.
    const int others = db.scalar(u"SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND BIRIM <> :BIRIM "
                                 "AND BIRIM <> :STORED AND COALESCE(MBIRIM, '') = ''"_s,
                                 {{u"STOKKOD"_s, unit.STOKKOD}, {u"BIRIM"_s, birim}, {u"STORED"_s, stored}})
                           .toInt();
    if (others > 0)
        return messages::SecondMainUnit;
    return std::nullopt;
}

std::optional<QString> unitEraseRefusal(platform::Database &db, const QString &stokkod, const QString &birim)
{
    const int derived = db.scalar(u"SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND MBIRIM = :BIRIM"_s,
                                  {{u"STOKKOD"_s, stokkod}, {u"BIRIM"_s, birim}})
                            .toInt();
    if (derived > 0)
        return messages::MainUnitInUse;
    return std::nullopt;
}

} // namespace vexa::stock
