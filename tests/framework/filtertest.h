#pragma once

#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "tests/core/dictionarytest.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

namespace vexa::testing {

/// A dictionary test with the cards FLTKART of the filter tests: five rows
/// A to E with a text, a number, an integer, a date and an authorisation
/// code, and NULLs where a case needs them; GRUP is a lookup of KULLAN.
class FilterTest : public DictionaryTest
{
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        if (IsSkipped())
            return;
        defineTable(QStringLiteral("FLTKART"),
                    {{QStringLiteral("KODU"), QLatin1Char('V'), 10, QStringLiteral("Kod")},
                     {QStringLiteral("ADI"), QLatin1Char('V'), 50, QStringLiteral("Adı")},
                     {QStringLiteral("TUTAR"), QLatin1Char('F'), 8, QStringLiteral("Tutar")},
                     {QStringLiteral("ADET"), QLatin1Char('I'), 4},
                     {QStringLiteral("TARIH"), QLatin1Char('D'), 8, QStringLiteral("Tarih")},
                     {QStringLiteral("GRUP"), QLatin1Char('V'), 10, QStringLiteral("Grup")},
                     {QStringLiteral("YETKIKODU"), QLatin1Char('V'), 20, QStringLiteral("Yetki Kodu")},
                     {QStringLiteral("NOT1"), QLatin1Char('V'), 20, QStringLiteral("Not 1")},
                     {QStringLiteral("NOT2"), QLatin1Char('V'), 20, QStringLiteral("Not 2")},
                     {QStringLiteral("NOT3"), QLatin1Char('V'), 20, QStringLiteral("Not 3")},
                     {QStringLiteral("RESIM"), QLatin1Char('R'), 0, QStringLiteral("Resim")}},
                    {QStringLiteral("KODU")});
        db().exec(QStringLiteral("UPDATE YSAHA SET PDOSYA = 'KULLAN', PSAHA = ' KNO ', DSART = 'AKTIF = ''E''' "
                                 "WHERE DOSYA = 'FLTKART' AND SADI = 'GRUP'"));
        card(QStringLiteral("A"), QStringLiteral("O'Brien Ltd"), 0.0, 5, QDateTime(QDate(2024, 1, 31), QTime(23, 59)),
             QStringLiteral("Y1"));
        card(QStringLiteral("B"), QStringLiteral("%100 pamuk"), 50.0, QVariant(),
             QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QStringLiteral("Y2"));
        card(QStringLiteral("C"), QStringLiteral("Ayşe"), 100.0, 10, QVariant(), QVariant());
        card(QStringLiteral("D"), QVariant(), QVariant(), 0, QDateTime(QDate(2024, 1, 15), QTime(10, 0)), QString());
        card(QStringLiteral("E"), QStringLiteral("100 adet"), 150.0, 20, QDateTime(QDate(2023, 12, 31), QTime(12, 0)),
             QString());
    }

    /// The codes of the cards that `where` finds, in order.
    QStringList found(const platform::SqlCondition &where)
    {
        platform::Query q(db(),
                          QLatin1String("SELECT KODU FROM FLTKART") + where.where() + QLatin1String(" ORDER BY KODU"));
        q.exec(where.params());
        QStringList codes;
        while (q.next())
            codes << q.text(QStringLiteral("KODU"));
        return codes;
    }

    /// The condition's SQL with every placeholder written "?".
    static QString shape(const platform::SqlCondition &c)
    {
        return QString(c.sql()).replace(placeholder(), QStringLiteral("?"));
    }

    /// The values of the placeholders, in the order they stand in the SQL.
    static QVariantList bound(const platform::SqlCondition &c)
    {
        QVariantList values;
        for (const QRegularExpressionMatch &m : placeholder().globalMatch(c.sql()))
            values << c.boundValue(m.captured(1)).value_or(QVariant());
        return values;
    }

    static QVariant day(int y, int m, int d) { return platform::civilDateTime(QDate(y, m, d)); }

private:
    static const QRegularExpression &placeholder()
    {
        static const QRegularExpression re(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
        return re;
    }

    void card(const QString &kodu, const QVariant &adi, const QVariant &tutar, const QVariant &adet,
              const QVariant &tarih, const QVariant &yetkikodu)
    {
        const auto civil = [](const QVariant &v) {
            return v.isValid() ? QVariant(platform::civil(v.toDateTime())) : QVariant(QMetaType(QMetaType::QDateTime));
        };
        db().exec(
            QStringLiteral("INSERT INTO FLTKART (KODU, ADI, TUTAR, ADET, TARIH, YETKIKODU) "
                           "VALUES (:KODU, :ADI, :TUTAR, :ADET, :TARIH, :YETKIKODU)"),
            {{QStringLiteral("KODU"), kodu},
             {QStringLiteral("ADI"), adi.isValid() ? adi : QVariant(QMetaType(QMetaType::QString))},
             {QStringLiteral("TUTAR"), tutar.isValid() ? tutar : QVariant(QMetaType(QMetaType::Double))},
             {QStringLiteral("ADET"), adet.isValid() ? adet : QVariant(QMetaType(QMetaType::Int))},
             {QStringLiteral("TARIH"), civil(tarih)},
             {QStringLiteral("YETKIKODU"), yetkikodu.isValid() ? yetkikodu : QVariant(QMetaType(QMetaType::QString))}});
    }
};

} // namespace vexa::testing
