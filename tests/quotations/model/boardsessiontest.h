#pragma once

#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace vexa::testing {

using namespace Qt::StringLiterals;

/// The firm of the quotation-board tests: accounts 120 (shipping blocked,
/// "Zeta Makina"), 121 (not blocked, "Alfa Yapı") and 122 (no flag at all,
/// "Beta Ltd."), the sales people P01 and P02 and the board's three status
/// codes "A", "B" and "*"; no stages, no card fields and no screen sets.
class BoardSessionTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO KART (KODU, FIRMA, SEVKENGEL, SEMT, TELEFON) VALUES ('120', 'Zeta Makina', 'E', 'Kadıköy', '111'), "
                  "('121', 'Alfa Yapı', 'H', 'Şişli', '222')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('122', 'Beta Ltd.')"_s);
        db().exec(u"INSERT INTO PERS (PKODU, ADSOYAD, KNO, SATELEMAN) VALUES ('P01', 'Birinci Hazırlayan', '7', 'E'), "
                  "('P02', 'İkinci Hazırlayan', '8', 'E')"_s);
        // Each test states the stages, card fields and screen sets it needs.
        for (const QString &table :
             {u"TEKSTEP"_s, u"TEKSTEP2"_s, u"TEKSTEPH"_s, u"TEKSTEPH2"_s, u"TEKSTEPEKR"_s, u"TEKSTEPEKR2"_s})
            db().exec(u"DELETE FROM "_s + table);
        setParameter(u"TEK2YENIKOD"_s, u"A"_s);
        setParameter(u"TEK2BEKKOD"_s, u"B"_s);
        setParameter(u"TEK2BITKOD"_s, u"*"_s);
    }

    /// A sales quotation of `account`; `group` and `status` place it on the
    /// group board.
    void storeQuotation(double fisno, const QString &account, const QString &group = {}, const QString &status = u"A"_s,
                        int sequence = 0, const QString &fisTuru = u"Verilen"_s)
    {
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, KODU, EVRAKNO, TARIH, EKIPNO, ISLAH, ISSIRANO, ACIL, HAZIRLAYAN, "
                  "HAZIRLAYA2) VALUES (:FISNO, :FISTURU, :KODU, :EVRAKNO, :TARIH, :EKIPNO, :ISLAH, :ISSIRANO, 'H', 'H1', 'H2')"_s,
                  {{u"FISNO"_s, fisno},
                   {u"FISTURU"_s, fisTuru},
                   {u"KODU"_s, account},
                   {u"EVRAKNO"_s, u"T-%1"_s.arg(qint64(fisno))},
                   {u"TARIH"_s, QDateTime(QDate(2024, 3, 1), QTime(0, 0)).addDays(qint64(fisno) % 20)},
                   {u"EKIPNO"_s, group},
                   {u"ISLAH"_s, status},
                   {u"ISSIRANO"_s, sequence}});
    }

    /// The approval steps of quotation `fisno`, oldest first: "CODE PERSON"
    /// each (the person may be left out).
    void storeChain(double fisno, const QStringList &steps)
    {
        for (const QString &step : steps) {
            const QStringList parts = step.split(u' ');
            db().exec(u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, PKODU, ONAYKOD) "
                      "VALUES (:REFNO, 0, 'TEKLIF', :XWHERE, :PKODU, :ONAYKOD)"_s,
                      {{u"REFNO"_s, double(++m_approvalRows)},
                       {u"XWHERE"_s, QString(u"FISNO="_s + QString::number(fisno, 'f', 0))},
                       {u"PKODU"_s, parts.value(1)},
                       {u"ONAYKOD"_s, parts.value(0)}});
        }
    }

    /// One column of a quotation as text.
    QString column(double fisno, const QString &name)
    {
        return db().scalar(u"SELECT %1 FROM TEKLIF WHERE FISNO = :FISNO"_s.arg(name), {{u"FISNO"_s, fisno}}).toString();
    }

    /// The quotations `sql` lists, by FISNO, in its order.
    QStringList keys(const QString &sql, const platform::SqlParams &params = {})
    {
        platform::Query q(db(), sql);
        q.exec(params);
        QStringList found;
        while (q.next())
            found << QString::number(q.number(u"FISNO"_s), 'f', 0);
        return found;
    }

private:
    int m_approvalRows = 0;
};

} // namespace vexa::testing
