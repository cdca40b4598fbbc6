#pragma once

#include "accounts/movements/accountmovements.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "tests/core/dictionarytest.h"

#include <QStringList>

namespace vexa::testing {

/// A firm with the accounts C1, C2 and C3, the seeded cash box KASA and MERKEZ
/// (user "7" may use KASA), the local currency TL and the period 2024.
class AccountMovementTest : public DictionaryTest
{
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        if (IsSkipped())
            return;
        prepare(session());
        for (const char *code : {"C1", "C2", "C3"})
            db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA) VALUES (:K, :K)"), {{QStringLiteral("K"), QLatin1String(code)}});
        db().exec(QStringLiteral("INSERT INTO KASAM (KASAKOD) VALUES ('MERKEZ')"));
        db().exec(QStringLiteral("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'KASA')"));
    }

    /// What every session of these tests works with.
    static void prepare(core::Session &s)
    {
        s.slot<core::Formats>().DovKod1 = QStringLiteral("TL");
        s.slot<core::Formats>().CarDec = 2;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
    }

    static QDateTime day(int month, int dayOfMonth)
    {
        return platform::civilDateTime(QDate(2024, month, dayOfMonth));
    }

    /// A hand-entered movement that passes every check: C1 owes 100 TL.
    static accounts::AccountMovement entry(const QString &kind)
    {
        accounts::AccountMovement m;
        m.HTARIH = day(3, 5);
        m.KODU = QStringLiteral("C1");
        m.BA = QStringLiteral("B");
        m.TUTAR = 100;
        m.TUTARTL = 100;
        m.DOVKOD = QStringLiteral("TL");
        m.ICINSI = kind;
        m.KA = QStringLiteral("C");
        m.CACIKLAMA = QStringLiteral("Virman");
        if (kind == QLatin1String("N"))
            m.KASAKOD = QStringLiteral("KASA");
        if (kind == QLatin1String("D"))
            m.KHKODU = QStringLiteral("C2");
        return m;
    }

    static QString number(const QVariant &v) { return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()); }

    /// Every movement as "CREFNO KODU KHKODU BA ICINSI KHREFNO" in key order.
    QStringList movements()
    {
        QStringList rows;
        platform::Query q(db(), QStringLiteral("SELECT CREFNO, KODU, KHKODU, BA, ICINSI, KHREFNO FROM CARIHAR ORDER BY CREFNO"));
        q.exec();
        while (q.next())
            rows << QStringList{number(q.value(0)), q.text(QStringLiteral("KODU")), q.text(QStringLiteral("KHKODU")),
                                q.text(QStringLiteral("BA")), q.text(QStringLiteral("ICINSI")), number(q.value(5))}
                        .join(QLatin1Char(' '));
        return rows;
    }

    /// Every cash line as "CREFNO KASAKOD TUTAR".
    QStringList cashLines()
    {
        QStringList rows;
        platform::Query q(db(), QStringLiteral("SELECT CREFNO, KASAKOD, TUTAR FROM KASAH ORDER BY CREFNO"));
        q.exec();
        while (q.next())
            rows << number(q.value(0)) + QLatin1Char(' ') + q.text(QStringLiteral("KASAKOD")) + QLatin1Char(' ')
                        + number(q.value(2));
        return rows;
    }

    /// A stored movement's column as text ("-" for NULL).
    QString column(double crefno, const QString &name)
    {
        const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM CARIHAR WHERE CREFNO = :C").arg(name),
                                       {{QStringLiteral("C"), crefno}});
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }

    /// Marks ledger voucher `fisNo` as existing and the movement as posted to it.
    void post(double crefno, double fisNo)
    {
        createTableOnce(QStringLiteral("MHFISM"), QStringLiteral("FISNO F 0"));
        db().exec(QStringLiteral("INSERT INTO MHFISM (FISNO) VALUES (:F)"), {{QStringLiteral("F"), fisNo}});
        db().exec(QStringLiteral("UPDATE CARIHAR SET MHFISNO = :F WHERE CREFNO = :C"),
                  {{QStringLiteral("F"), fisNo}, {QStringLiteral("C"), crefno}});
    }

    void createTableOnce(const QString &name, const QString &columns)
    {
        if (!m_created.contains(name))
            createTable(name, columns);
        m_created << name;
    }

private:
    QStringList m_created;
};

} // namespace vexa::testing
