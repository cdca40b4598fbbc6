#pragma once

#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace vexa::testing {

using namespace Qt::StringLiterals;

/// The firm of the shipment-board tests: accounts C1 ("Alfa Yapı", Şişli)
/// and the carrier N1 (its address), the three shipment states "A", "B"
/// and "*", no stages, no card fields and no screen sets.
class ShipmentSessionTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO KART (KODU, FIRMA, SEMT, SEHIR, TELEFON, ADRES) VALUES "
                  "('C1', 'Alfa Yapı', 'Şişli', 'İstanbul', '222', 'Cad. 1'), "
                  "('N1', 'Hızlı Nakliyat', 'Kartal', 'İstanbul', '333', 'Liman Yolu 5')"_s);
        for (const QString &table : {u"SEVKSTEP"_s, u"SEVKSTEPH"_s, u"SEVKSTEPEKR"_s})
            db().exec(u"DELETE FROM "_s + table);
        setParameter(u"SEVKYENIKOD"_s, u"A"_s);
        setParameter(u"SEVKBEKKOD"_s, u"B"_s);
        setParameter(u"SEVKBITKOD"_s, u"*"_s);
    }

    /// A received order in state `state` on stage `stage` (0: none).
    void storeOrder(double sipno, const QString &state, double stage = 0, int sequence = 0, const QDate &day = {},
                    const QString &salesperson = {}, const QString &fisTuru = u"Alınan"_s)
    {
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, KODU, EVRAKNO, TARIH, EKIPNO, ISLAH, ISSIRANO, ACIL, SEVKTAR, SIPALAN, "
                  "NAKLFIRMA, SEVKSEKLI) VALUES (:SIPNO, :FISTURU, 'C1', :EVRAKNO, :TARIH, :EKIPNO, :ISLAH, :ISSIRANO, 'H', "
                  ":SEVKTAR, :SIPALAN, 'N1', 'Kamyon')"_s,
                  {{u"SIPNO"_s, sipno},
                   {u"FISTURU"_s, fisTuru},
                   {u"EVRAKNO"_s, u"S-%1"_s.arg(qint64(sipno))},
                   {u"TARIH"_s, platform::civilDateTime(QDate(2024, 3, 1).addDays(qint64(sipno) % 20))},
                   {u"EKIPNO"_s, stage == 0 ? QVariant() : QVariant(stage)},
                   {u"ISLAH"_s, state},
                   {u"ISSIRANO"_s, sequence},
                   {u"SEVKTAR"_s, day.isValid() ? QVariant(platform::civilDateTime(day)) : QVariant()},
                   {u"SIPALAN"_s, salesperson.isEmpty() ? QVariant() : QVariant(salesperson)}});
    }

    /// One column of an order as text.
    QString column(double sipno, const QString &name)
    {
        return db().scalar(u"SELECT %1 FROM SIPM WHERE SIPNO = :SIPNO"_s.arg(name), {{u"SIPNO"_s, sipno}}).toString();
    }

    /// The orders `sql` lists, by SIPNO, in its order.
    QStringList keys(const QString &sql, const platform::SqlParams &params = {})
    {
        platform::Query q(db(), sql);
        q.exec(params);
        QStringList found;
        while (q.next())
            found << QString::number(q.number(u"SIPNO"_s), 'f', 0);
        return found;
    }
};

} // namespace vexa::testing
