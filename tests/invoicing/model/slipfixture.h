/*
 * Gives the invoicing tests a common base: a session with a known currency, period and master
 * records, and a factory for slip headers. SetUp() fills the session and the tables, after which
 * slip() builds a header in memory that a test changes with set() and hands to the code under
 * test. Nothing here writes the header to STKFIS, so tests that need stored slips insert them. The
 * helpers that need no database are static, which lets lambdas without a capture call them.
 */
#pragma once

#include "core/dictionary/fielddictionary.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>

namespace vexa::testing {

/// A firm with customer 120 and supplier 320, cash box K1, bank account B1,
/// the local currency TL and the period of 2025; slips are STKFIS headers
/// in memory, edited as the save leaves them.
class SlipFixture : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        // Blank slip currencies are stored as this TL, and the period decides which slip dates are
        // accepted, so tests depend on these exact values.
        f.CarDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        session().DonemBaslangic = QDate(2025, 1, 1);
        session().DonemBitis = QDate(2025, 12, 31);
        exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri'), ('320', 'Tedarikçi')");
        exec("INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('K1', 'Merkez')");
        exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('B1', 'Banka', 'B', 'TL')");
    }

    // SQL is read as UTF-8 because the kinds and names in it hold Turkish letters, which a Latin-1
    // reading would garble.
    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }
    // Meant for single-value queries such as COUNT(*); a null result reads as 0.
    int rows(const char *sql, const platform::SqlParams &params = {})
    {
        return db().scalar(QString::fromUtf8(sql), params).toInt();
    }

    static QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

    /// A header of `kind` (direction `gc`) on `account` for `total`, in
    /// `currency` at `rate`, dated 10 March 2025, editing.
    std::unique_ptr<platform::MemoryDataset> slip(double fisno, const char *kind, const char *gc, const char *account,
                                                  double total, const char *currency = "TL", double rate = 1)
    {
        auto h = std::make_unique<platform::MemoryDataset>();
        // The fields are created from the STKFIS table's definition and must exist before open()
        // and before the first set(), which looks them up by name.
        core::AlanlariOlusturConn(session(), QStringLiteral("STKFIS"), *h, db());
        h->open();
        // Leaves the new record in edit state, so a test can go on changing it. `gc`, `account`
        // and `currency` are read as Latin-1 and must stay plain ASCII, while `kind` may hold
        // Turkish letters. The time 14:30 is there so that a posting that fails to drop it shows
        // up. GENTOPC is in the slip's currency and GENTOP in local currency: 1180 at rate 36
        // gives 42480. The invoice starts open and unpaid, with a cash box ready, so setting
        // KAPALIFAT to 'E' is enough for a cash payment.
        h->append();
        set(*h, "FISNO", fisno);
        set(*h, "FISTURU", QString::fromUtf8(kind));
        set(*h, "GC", QLatin1String(gc));
        set(*h, "KODU", QLatin1String(account));
        set(*h, "TARIH", QDateTime(QDate(2025, 3, 10), QTime(14, 30)));
        set(*h, "FVADE", day(2025, 4, 9));
        set(*h, "EVRAKNO", QStringLiteral("A-1"));
        set(*h, "ACIKLAMA", QStringLiteral("Mart teslimi"));
        set(*h, "OK1", QStringLiteral("OK"));
        set(*h, "DOVKOD", QLatin1String(currency));
        set(*h, "GENTOPC", total);
        set(*h, "GENTOP", total * rate);
        set(*h, "KASAKOD", QStringLiteral("K1"));
        set(*h, "KAPALIFAT", QStringLiteral("H"));
        set(*h, "KAPALI", QStringLiteral("H"));
        set(*h, "KAPCREFNO", 0);
        set(*h, "KAPBREFNO", 0);
        return h;
    }

    // Takes any dataset, so it also serves headers passed by reference to a test's own function.
    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }
    static double number(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); }
    static QString text(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }
};

} // namespace vexa::testing
