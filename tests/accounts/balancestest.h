#pragma once

#include "accounts/accountsmodule.h"
#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <QDate>

namespace vexa::testing {

/// Accounts of user "7" (holding authorisation code Y1; working date 5
/// March 2024, two decimals, session currencies TL, D, E and S), their
/// movements in the local currency "TL" unless said otherwise:
///
/// | card | kind | what else                                   | movements                               | balance     |
/// |------|------|---------------------------------------------|-----------------------------------------|-------------|
/// | B1   | K    | RISKLIMITI 900, OZELKOD3 X, GRKOD G1, phones | B 500 (1 Feb 2024), A 100 (10 Feb 2024) | debit 400   |
/// | B2   | K    | "Foo'b%ar Ltd", RISKLIMITI 1000, GRKOD G2    | A 200 (1 Feb 2024)                      | credit 200  |
/// | B3   | T    | "Foo'bXar", RISKLIMITI 10000                 | B 50, A 50 (1 Feb 2024)                 | 0           |
/// | B4   | K    |                                             | A 100 D (3,000 TL), B 100 E (3,000 TL)   | 0 locally   |
/// | B5   | K    |                                             | B 0.1, B 0.2, A 0.3 (1 Mar 2024)         | a residue   |
/// | B6   | K    | YETKIKODU Y9, which user "7" lacks           | B 60 (1 Feb 2024)                       | debit 60    |
/// | B7   | B    |                                             | B 1000 (31 Dec 2023), B 300 (1 Mar 2024) | debit 1300  |
///
/// The accounts module is registered into the session's registry.
class BalancesTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &formats = session().slot<core::Formats>();
        formats.CarDec = 2;
        formats.DovKod1 = QStringLiteral("TL");
        formats.DovKod2 = QStringLiteral("D");
        formats.DovKod3 = QStringLiteral("E");
        formats.DovKod4 = QStringLiteral("S");
        db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"));
        const struct
        {
            const char *kodu, *firma, *ckp, *yetkikodu, *ozelkod3, *grkod, *telefon, *ceptel;
            double risk;
        } cards[] = {
            {"B1", "Akın Ticaret", "K", "", "X", "G1", "0212 111 11 11", "0532 111 11 11", 900},
            {"B2", "Foo'b%ar Ltd", "K", "Y1", "", "G2", "0216 222 22 22", "", 1000},
            {"B3", "Foo'bXar", "T", "", "", "", "", "", 10000},
            {"B4", "Dört Döviz", "K", "", "", "", "", "", 0},
            {"B5", "Kuruş Hesap", "K", "", "", "", "", "", 0},
            {"B6", "Gizli Cari", "K", "Y9", "", "", "", "", 0},
            {"B7", "Yedi Bayi", "B", "", "", "", "", "", 0},
        };
        for (const auto &c : cards)
            db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP, YETKIKODU, OZELKOD3, GRKOD, TELEFON, CEPTEL, "
                                     "RISKLIMITI) VALUES (:K, :F, :C, :Y, :O, :G, :T, :M, :R)"),
                      {{QStringLiteral("K"), QString::fromUtf8(c.kodu)},
                       {QStringLiteral("F"), QString::fromUtf8(c.firma)},
                       {QStringLiteral("C"), QString::fromUtf8(c.ckp)},
                       {QStringLiteral("Y"), QString::fromUtf8(c.yetkikodu)},
                       {QStringLiteral("O"), QString::fromUtf8(c.ozelkod3)},
                       {QStringLiteral("G"), QString::fromUtf8(c.grkod)},
                       {QStringLiteral("T"), QString::fromUtf8(c.telefon)},
                       {QStringLiteral("M"), QString::fromUtf8(c.ceptel)},
                       {QStringLiteral("R"), c.risk}});
        const struct
        {
            const char *kodu, *ba, *dovkod;
            double tutar, tutartl;
            QDate htarih;
        } movements[] = {
            {"B1", "B", "TL", 500, 500, {2024, 2, 1}},  {"B1", "A", "TL", 100, 100, {2024, 2, 10}},
            {"B2", "A", "TL", 200, 200, {2024, 2, 1}},  {"B3", "B", "TL", 50, 50, {2024, 2, 1}},
            {"B3", "A", "TL", 50, 50, {2024, 2, 1}},    {"B4", "A", "D", 100, 3000, {2024, 2, 1}},
            {"B4", "B", "E", 100, 3000, {2024, 2, 1}},  {"B5", "B", "TL", 0.1, 0.1, {2024, 3, 1}},
            {"B5", "B", "TL", 0.2, 0.2, {2024, 3, 1}},  {"B5", "A", "TL", 0.3, 0.3, {2024, 3, 1}},
            {"B6", "B", "TL", 60, 60, {2024, 2, 1}},    {"B7", "B", "TL", 1000, 1000, {2023, 12, 31}},
            {"B7", "B", "TL", 300, 300, {2024, 3, 1}},
        };
        for (const auto &m : movements)
            movement(QString::fromUtf8(m.kodu), QString::fromUtf8(m.ba), QString::fromUtf8(m.dovkod), m.tutar, m.tutartl,
                     m.htarih);
        accounts::AccountsModule().registerInto(session().registry());
    }

    void movement(const QString &kodu, const QString &ba, const QString &dovkod, double tutar, double tutartl,
                  const QDate &htarih, const QDate &cvade = QDate())
    {
        db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, BA, DOVKOD, KA, ICINSI, TUTAR, TUTARTL, HTARIH, CVADE) "
                                 "VALUES (:C, :K, :BA, :D, 'C', 'F', :T, :TL, :H, :V)"),
                  {{QStringLiteral("C"), ++m_key},
                   {QStringLiteral("K"), kodu},
                   {QStringLiteral("BA"), ba},
                   {QStringLiteral("D"), dovkod},
                   {QStringLiteral("T"), tutar},
                   {QStringLiteral("TL"), tutartl},
                   {QStringLiteral("H"), platform::civilDateTime(htarih)},
                   {QStringLiteral("V"), cvade.isValid() ? QVariant(platform::civilDateTime(cvade))
                                                         : QVariant(QMetaType(QMetaType::QDateTime))}});
    }

private:
    double m_key = 0;
};

} // namespace vexa::testing
