/*
 * Builds the data set on which account statement tests run: cards, currencies, rates and dated
 * movements written straight to the test database, with the session's formats and period set to
 * match. The set-up runs once per test on top of the session fixture, and the movement helper it
 * uses stays open to tests that need more rows. The movement key and the temporary mail folder are
 * shared state and last as long as the fixture object.
 */
#pragma once

#include "accounts/statement/statementoptions.h"
#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <QDate>
#include <QTemporaryDir>

namespace vexa::testing {

/// A firm of 2024 whose session currencies are TL (local), D, S and E
/// (DovKod1 … DovKod4), with D and E rated 25 and 30 in 2023 and 32 and 35
/// from 2024, and these movements:
///
/// | account | 2023 (carried forward)                    | 2024 (the period)                          |
/// |---------|-------------------------------------------|--------------------------------------------|
/// | C1      | A 1000 TL K1, B 100 D K2 (3000), A 75 E K3 (2250) | B 400 TL K2, A 30 D K1 (960), B 20 E K2 (700), A 5 TL K2 on 31 Dec 15:00 |
/// | C2      | B 1250 TL K1                              | none                                       |
/// | C3      |                                           | B 10 D K3 (320)                            |
/// | C5      |                                           | B 60 TL (card of authorisation code Y9, which user "7" lacks) |
/// | NOKART  |                                           | B 77 TL (no card)                          |
///
/// and C1's B 999 TL K2 of 2025. C4 has no movement. The firm is "Öz
/// Şirket"; C1 has two addresses.
class AccountStatementTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base set-up ends just that function, so without this check the inserts
        // would go on in a test already skipped.
        if (IsSkipped())
            return;
        prepare(session());
        // DOVIZ is emptied first so that it holds exactly these five currencies. U belongs to none
        // of the four session currencies, yet has a rate for 2024. The statements go through
        // fromUtf8 because the names hold Turkish letters.
        for (const char *sql :
             {"INSERT INTO KART (KODU, FIRMA, CKP, EMAIL, EMAIL2, FAX) VALUES ('C1', 'Akın Ticaret', 'K', "
              "'c1@ornek.com.tr', 'muhasebe@ornek.com.tr', '0212 555 01 02')",
              "INSERT INTO KART (KODU, FIRMA, CKP, EMAIL) VALUES ('C2', 'Bora Yapı', 'K', 'c2@ornek.com.tr'), "
              "('C3', 'Çınar Tedarik', 'T', ''), ('C4', 'Deniz Gıda', 'K', 'c4@ornek.com.tr')",
              "INSERT INTO KART (KODU, FIRMA, CKP, YETKIKODU) VALUES ('C5', 'Gizli Cari', 'K', 'Y9')",
              "INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')",
              "DELETE FROM DOVIZ",
              "INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası'), ('D', 'Dolar'), ('E', 'Euro'), "
              "('S', 'Sterlin'), ('U', 'Frank')",
              "UPDATE SERVIS SET FIRMAADI = 'Öz Şirket', FIRTEL = '0216 444 00 00', FIRFAX = '0216 444 00 01', "
              "FIREMAIL = 'bilgi@oz.com.tr'"})
            db().exec(QString::fromUtf8(sql));
        const struct
        {
            const char *dovkod;
            int year;
            double satis;
        } rates[] = {{"D", 2023, 25}, {"E", 2023, 30}, {"D", 2024, 32}, {"E", 2024, 35}, {"U", 2024, 16}};
        for (const auto &r : rates)
            db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES (:D, :T, :S)"),
                      {{QStringLiteral("D"), QLatin1String(r.dovkod)},
                       {QStringLiteral("T"), platform::civilDateTime(QDate(r.year, 1, 1))},
                       {QStringLiteral("S"), r.satis}});
        // TUTARTL is stored as given and not worked out from KUR: 100 D stand as 3000 although the
        // 2023 rate is 25. For C1, 2023 leaves B 3000 against A 3250, a credit of 250 carried
        // forward; 2024 adds B 1100 against A 965, so the year ends at a credit of 115. The
        // movement at 15:00 on 31 December falls out if the period's end is compared as the start
        // of that day.
        const struct
        {
            const char *kodu, *ba, *dovkod, *ozelkod;
            double tutar, tutartl;
            QDateTime htarih;
        } rows[] = {
            {"C1", "A", "TL", "K1", 1000, 1000, at(2023, 6, 1)},
            {"C1", "B", "D", "K2", 100, 3000, at(2023, 7, 1)},
            {"C1", "A", "E", "K3", 75, 2250, at(2023, 8, 1)},
            {"C1", "B", "TL", "K2", 400, 400, at(2024, 2, 1)},
            {"C1", "A", "D", "K1", 30, 960, at(2024, 3, 1)},
            {"C1", "B", "E", "K2", 20, 700, at(2024, 4, 1)},
            {"C1", "A", "TL", "K2", 5, 5, platform::civilDateTime(QDate(2024, 12, 31), QTime(15, 0))},
            {"C1", "B", "TL", "K2", 999, 999, at(2025, 1, 1)},
            {"C2", "B", "TL", "K1", 1250, 1250, at(2023, 5, 1)},
            {"C3", "B", "D", "K3", 10, 320, at(2024, 5, 1)},
            {"C5", "B", "TL", "K1", 60, 60, at(2024, 5, 2)},
            {"NOKART", "B", "TL", "K1", 77, 77, at(2024, 5, 5)},
        };
        for (const auto &r : rows)
            insertMovement(QLatin1String(r.kodu), QLatin1String(r.ba), QLatin1String(r.dovkod), QLatin1String(r.ozelkod),
                           r.tutar, r.tutartl, r.htarih);
        // A fatal failure in the set-up keeps the test body from running, so no test starts
        // without a mail folder.
        ASSERT_TRUE(m_mailFolder.isValid());
        session().MailTempYolu = m_mailFolder.path();
    }

    // Static and given its session, so that a test can put the same currencies, decimals and
    // period on a second session.
    static void prepare(core::Session &s)
    {
        core::Formats &f = s.slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("D");
        f.DovKod3 = QStringLiteral("S");
        f.DovKod4 = QStringLiteral("E");
        f.CarDec = 2;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
    }

    static QDateTime at(int year, int month, int day) { return platform::civilDateTime(QDate(year, month, day)); }

    // The defaults of fisno and icinsi serve the rows of the set-up; a test passes them where the
    // slip number or the kind matters. KA is fixed to 'C'.
    void insertMovement(const QString &kodu, const QString &ba, const QString &dovkod, const QString &ozelkod,
                        double tutar, double tutartl, const QDateTime &htarih, double fisno = 0,
                        const QString &icinsi = QStringLiteral("F"))
    {
        // The key is raised before use: the set-up's twelve rows take 1 to 12, and a test's first
        // own movement gets 13.
        db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, BA, DOVKOD, OZELKOD, KA, ICINSI, TUTAR, TUTARTL, "
                                 "HTARIH, FISNO) VALUES (:C, :K, :BA, :D, :O, 'C', :I, :T, :TL, :H, :F)"),
                  {{QStringLiteral("C"), ++m_key},
                   {QStringLiteral("K"), kodu},
                   {QStringLiteral("BA"), ba},
                   {QStringLiteral("D"), dovkod},
                   {QStringLiteral("O"), ozelkod},
                   {QStringLiteral("I"), icinsi},
                   {QStringLiteral("T"), tutar},
                   {QStringLiteral("TL"), tutartl},
                   {QStringLiteral("H"), htarih},
                   {QStringLiteral("F"), fisno}});
    }

    /// The year 2024 for every account.
    static accounts::StatementOptions year2024()
    {
        accounts::StatementOptions o;
        o.from = QDate(2024, 1, 1);
        o.to = QDate(2024, 12, 31);
        return o;
    }

    QString mailFolder() const { return m_mailFolder.path(); }

private:
    // Last CREFNO given out. Each test gets a new fixture object, so the numbering starts again at
    // 1.
    double m_key = 0;
    // Removes the folder and the mail files in it when the fixture is destroyed.
    QTemporaryDir m_mailFolder;
};

} // namespace vexa::testing
