/*
 * Drives the writing and deleting of cash lines against a real KASAH table and checks which rows,
 * keys and messages are left. The fixture builds a complete CashLine, a test changes the fields it
 * is about and writes it, and the table is read back as text or by column. A write removes the
 * earlier line of the same source, inserts the new one and reads it back, so several tests look
 * for that earlier line after a failure. A failed insert gives key 0 and a shown message outside a
 * transaction, but a thrown UserError inside one.
 */
#include "treasury/cash/cashlines.h"

#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "treasury/treasurymessages.h"

#include <cmath>
#include <limits>
#include <optional>

using namespace vexa::core;
using namespace vexa::treasury;
using vexa::platform::Query;

namespace {

// The tests compare the whole content of KASAH and expect the first key to be 1, so each of them
// needs the table empty when it starts.
class CashLines : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The local currency code that a line without a currency is stored with; the defaults test
        // relies on it being TL. It is set after the base SetUp, and not for a skipped test.
        if (!IsSkipped())
            session().slot<Formats>().DovKod1 = QStringLiteral("TL");
    }

    // Kind and source key decide the link column and what gets replaced: two calls with the same
    // kind and the same non-zero key describe the same source, and `document` then tells their
    // rows apart.
    static CashLine line(const QString &kind, double sourceKey, const QString &document = QStringLiteral("E-1"))
    {
        CashLine l;
        l.kind = kind;
        l.sourceKey = sourceKey;
        l.KASAKOD = QStringLiteral("MERKEZ");
        l.KODU = QStringLiteral("120.01");
        l.HTARIH = vexa::platform::civilDateTime(QDate(2024, 3, 5), QTime(10, 30));
        l.BA = QStringLiteral("B");
        // The two amounts differ, 100 against 3200, so a swap of the amount columns would show in
        // the stored row.
        l.TUTAR = 100;
        l.TUTARTL = 3200;
        l.DOVKOD = QStringLiteral("USD");
        l.CEVRAK = document;
        return l;
    }

    /// What KasaHarEkle threw for `l`, as "text / caption"; empty when it threw nothing.
    QString thrown(const CashLine &l)
    {
        // Only UserError becomes text; another exception passes through and fails the test. A
        // failure that is shown instead of thrown also gives an empty string, so use this helper
        // where a transaction is open.
        try {
            KasaHarEkle(session(), l);
        } catch (const vexa::platform::UserError &e) {
            return e.text() + QStringLiteral(" / ") + e.caption();
        }
        return QString();
    }

    /// The KASAH row of `key` by column name (upper case); empty without one.
    QVariantMap stored(qint64 key)
    {
        Query q(db(), QStringLiteral("SELECT * FROM KASAH WHERE KREFNO = :KREFNO"));
        q.bind(QStringLiteral("KREFNO"), key).exec();
        QVariantMap row;
        // PostgreSQL folds unquoted column names to lower case, so the names are raised to upper
        // case to make one lookup work on both backends. A key of 0 from a failed write finds no
        // row and leaves the map empty.
        if (q.next())
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.fieldName(i).toUpper(), q.value(i));
        return row;
    }

    /// Every KASAH line as "KA CREFNO BREFNO MSREFNO CEVRAK" in KREFNO order,
    /// a NULL link written "-".
    QStringList lines()
    {
        QStringList rows;
        // New keys rise with each write, so ordering by KREFNO lists the lines in the order they
        // were written, apart from a line that brings its own key.
        Query q(db(), QStringLiteral("SELECT KA, CREFNO, BREFNO, MSREFNO, CEVRAK FROM KASAH ORDER BY KREFNO"));
        q.exec();
        while (q.next()) {
            QStringList row{q.text(QStringLiteral("KA"))};
            for (const char *link : {"CREFNO", "BREFNO", "MSREFNO"}) {
                const QVariant v = q.value(QLatin1String(link));
                // NULL and 0 must stay distinct: a line of kind K has NULL in all three links,
                // while the other kinds hold 0 in the two they do not use. The number is printed
                // with six significant digits, which suits the small keys used here.
                row << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()));
            }
            rows << (row << q.text(QStringLiteral("CEVRAK"))).join(QLatin1Char(' '));
        }
        return rows;
    }
};

TEST_P(CashLines, EachKindLinksItsSourceAndIsDeletedByIt)
{
    ASSERT_NE(KasaHarEkle(session(), line(QStringLiteral("C"), 11, QStringLiteral("CARI"))), 0);
    ASSERT_NE(KasaHarEkle(session(), line(QStringLiteral("B"), 12, QStringLiteral("BANKA"))), 0);
    ASSERT_NE(KasaHarEkle(session(), line(QStringLiteral("M"), 13, QStringLiteral("MASRAF"))), 0);
    ASSERT_NE(KasaHarEkle(session(), line(QStringLiteral("K"), 14, QStringLiteral("KASA"))), 0);
    // Kind M is stored with KA 'K', like a plain cash line, and can be told from it by MSREFNO 13.
    // The source keys 11 to 14 all differ, so a key put into the wrong column would be seen.
    EXPECT_EQ(lines(), QStringList({"C 11 0 0 CARI", "B 0 12 0 BANKA", "K 0 0 13 MASRAF", "K - - - KASA"}));

    // Each step deletes by the column of its kind only.
    const struct { const char *kind; double key; QStringList left; } steps[] = {
        {"B", 11, {"C 11 0 0 CARI", "B 0 12 0 BANKA", "K 0 0 13 MASRAF", "K - - - KASA"}},
        {"K", 14, {"C 11 0 0 CARI", "B 0 12 0 BANKA", "K 0 0 13 MASRAF", "K - - - KASA"}},
        {"M", 0, {"C 11 0 0 CARI", "B 0 12 0 BANKA", "K 0 0 13 MASRAF", "K - - - KASA"}},
        {"CH", 11, {"B 0 12 0 BANKA", "K 0 0 13 MASRAF", "K - - - KASA"}},
        {"M", 13, {"B 0 12 0 BANKA", "K - - - KASA"}},
        {"B", 12, {"K - - - KASA"}},
    };
    // The steps run on one table, so each list is the starting point of the next step. The first
    // three must remove nothing: 11 is a key of kind C and not of B, kind K has no link to delete
    // by, and key 0 with kind M must not match the C and B lines, whose MSREFNO is 0.
    for (const auto &step : steps) {
        KasaHarSil(session(), QLatin1String(step.kind), step.key);
        EXPECT_EQ(lines(), step.left) << step.kind << " " << step.key;
    }
    // Kinds "CH" and "C" delete by the same column: "CH" removed the line of source 11 above, and
    // "C" removes that of source 15 here.
    KasaHarEkle(session(), line(QStringLiteral("C"), 15));
    KasaHarSil(session(), QStringLiteral("C"), 15);
    EXPECT_EQ(lines(), QStringList({"K - - - KASA"}));
}

TEST_P(CashLines, AnAmountNoTableMayHoldIsRefusedBeforeAnythingIsWritten)
{
    const qint64 earlier = KasaHarEkle(session(), line(QStringLiteral("B"), 5));
    ASSERT_GT(earlier, 0);
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN needs its own case because it compares false with every limit. 1e300 is finite, so a
    // test for infinity alone would let it through.
    for (const double amount : {infinity, -infinity, std::nan(""), 1e300}) {
        // Each amount is tried in TUTAR and then in TUTARTL while the other column keeps its good
        // value, so both columns have to be checked.
        for (double CashLine::*column : {&CashLine::TUTAR, &CashLine::TUTARTL}) {
            SCOPED_TRACE(amount);
            // It has the same source as the line written first. If the old line were deleted
            // before the amount was checked, E-1 would be missing at the end.
            CashLine refused = line(QStringLiteral("B"), 5, QStringLiteral("E-2"));
            refused.*column = amount;
            // Thrown even though no transaction is open, unlike a failed insert, so nothing may
            // appear among the shown messages either.
            EXPECT_THROW(KasaHarEkle(session(), refused), vexa::platform::UserError);
        }
    }
    EXPECT_EQ(lines(), QStringList{QStringLiteral("B 0 5 0 E-1")}) << "the earlier line stays";
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

TEST_P(CashLines, ASecondSaveReplacesTheSourcesLineUnlessItKeepsThem)
{
    const qint64 first = KasaHarEkle(session(), line(QStringLiteral("C"), 21, QStringLiteral("ILK")));
    KasaHarEkle(session(), line(QStringLiteral("C"), 22, QStringLiteral("BASKA")));
    const qint64 second = KasaHarEkle(session(), line(QStringLiteral("C"), 21, QStringLiteral("IKINCI")));
    // Replacing is a delete and an insert, not an update in place: source 21 gives up key 1 and
    // comes back with key 3, behind source 22 with key 2.
    EXPECT_EQ(lines(), QStringList({"C 22 0 0 BASKA", "C 21 0 0 IKINCI"}));

    CashLine kept = line(QStringLiteral("C"), 21, QStringLiteral("EK"));
    kept.earlierLines = EarlierCashLines::Keep;
    // With Keep the delete is left out, so source 21 now has two lines, and a later write without
    // Keep would have both to replace.
    const qint64 third = KasaHarEkle(session(), kept);
    EXPECT_EQ(lines(), QStringList({"C 22 0 0 BASKA", "C 21 0 0 IKINCI", "C 21 0 0 EK"}));

    // A source key of 0 names no movement: nothing is replaced.
    KasaHarEkle(session(), line(QStringLiteral("B"), 0, QStringLiteral("S1")));
    KasaHarEkle(session(), line(QStringLiteral("B"), 0, QStringLiteral("S2")));
    // The first three entries are the lines of kind C from above; the rest shows that both writes
    // with key 0 stayed.
    EXPECT_EQ(lines().mid(3), QStringList({"B 0 0 0 S1", "B 0 0 0 S2"}));

    EXPECT_EQ(first, 1);
    // Key 2 went to the line of source 22, and key 1 is not given out again after its line was
    // deleted.
    EXPECT_EQ(second, 3);
    EXPECT_EQ(third, 4);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT KREFNO FROM KASAH WHERE CEVRAK = 'EK'")).toLongLong(), third);
}

TEST_P(CashLines, StoresTheMovementsValuesWithTheDefaultsOfCashBoxAndCurrency)
{
    CashLine l = line(QStringLiteral("M"), 31);
    l.ICINSI = QStringLiteral("Masraf");
    // The text has 60 characters, 45 times 'a' and 15 letters. The stored one must end in "bcdef",
    // which is 45 + 5 = 50, so a cut one place off would change the last letter.
    l.CACIKLAMA = QString(45, QLatin1Char('a')) + QStringLiteral("bcdefghijklmnop");
    l.MASKOD = QStringLiteral("M01");
    l.OKULKODU = QStringLiteral("OK1");
    l.PRJNO = 7;
    l.OZELKOD = QStringLiteral("OZ1");
    l.OZELKOD2 = QStringLiteral("OZ2");
    l.YETKIKODU = QStringLiteral("Y1");
    l.ISLEMTUR = QStringLiteral("02");
    const QVariantMap row = stored(KasaHarEkle(session(), l));
    ASSERT_FALSE(row.isEmpty());
    const struct { const char *column; QVariant expected; } columns[] = {
        {"KASAKOD", "MERKEZ"}, {"KA", "K"}, {"KODU", "120.01"}, {"BA", "B"}, {"TUTAR", 100.0}, {"TUTARTL", 3200.0},
        {"DOVKOD", "USD"}, {"ICINSI", "Masraf"}, {"CEVRAK", "E-1"},
        {"CACIKLAMA", QString(QString(45, QLatin1Char('a')) + QStringLiteral("bcdef"))}, {"MASKOD", "M01"},
        {"OKULKODU", "OK1"}, {"OZELKOD", "OZ1"}, {"OZELKOD2", "OZ2"}, {"YETKIKODU", "Y1"}, {"ISLEMTUR", "02"},
        {"PRJNO", 7.0},
    };
    // Both sides are compared as text, so it does not matter whether a driver returns 100 as an
    // integer or a floating value.
    for (const auto &c : columns)
        EXPECT_EQ(row.value(QLatin1String(c.column)).toString(), c.expected.toString()) << c.column;
    EXPECT_EQ(Query::toDateTime(row.value(QStringLiteral("HTARIH"))), l.HTARIH);

    const struct { const char *cashBox; const char *currency; const char *storedBox; const char *storedCurrency; } defaults[] = {
        {"", "", "KASA", "TL"},
        {"   ", "EUR", "KASA", "EUR"},
        {"K2", "", "K2", "TL"},
    };
    // A box of three spaces counts as blank, just like an empty one. Box and currency are filled
    // in independently: "K2" keeps its box and still gets TL.
    for (const auto &d : defaults) {
        CashLine c = line(QStringLiteral("K"), 0);
        c.KASAKOD = QLatin1String(d.cashBox);
        c.DOVKOD = QLatin1String(d.currency);
        const QVariantMap written = stored(KasaHarEkle(session(), c));
        EXPECT_EQ(written.value(QStringLiteral("KASAKOD")).toString(), QLatin1String(d.storedBox)) << '"' << d.cashBox << '"';
        EXPECT_EQ(written.value(QStringLiteral("DOVKOD")).toString(), QLatin1String(d.storedCurrency)) << '"' << d.currency << '"';
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(CashLines, AFailedInsertRestoresTheEarlierLineAndLeavesTheCallersTransactionUsable)
{
    // A document number may stand on one line only, so the insert of a
    // second line numbered "A-2" fails after its source's line was deleted.
    db().exec(QStringLiteral("CREATE UNIQUE INDEX IX_KASAH_TEST_CEVRAK ON KASAH (CEVRAK)"));
    // The sentence, then the driver's text of the refused insert.
    const auto saysWhyItFailed = [](const QString &text) {
        // SQLite reports "UNIQUE constraint failed" and PostgreSQL "unique constraint", hence the
        // comparison that ignores case.
        return text.startsWith(vexa::treasury::messages::CashLineFailed + QStringLiteral("\r\n\r\n"))
            && text.contains(QStringLiteral("unique"), Qt::CaseInsensitive);
    };
    enum class Caller { Outside, InTransaction };
    for (const Caller caller : {Caller::Outside, Caller::InTransaction}) {
        SCOPED_TRACE(int(caller));
        // Both passes use the same table and message list, so they are emptied first and the
        // second pass cannot succeed on leftovers of the first.
        db().exec(QStringLiteral("DELETE FROM KASAH"));
        messages.clear();
        KasaHarEkle(session(), line(QStringLiteral("C"), 41, QStringLiteral("A-1")));
        KasaHarEkle(session(), line(QStringLiteral("C"), 42, QStringLiteral("A-2")));
        {
            // The optional opens a transaction for one of the two callers while both share the
            // code that follows. It must live until the commit after the last write.
            std::optional<vexa::platform::Transaction> tx;
            if (caller == Caller::InTransaction) {
                tx.emplace(session().DBConn);
                // Thrown for the caller to show after its rollback; nothing
                // waits for the user while the transaction is open.
                const QString failure = thrown(line(QStringLiteral("C"), 41, QStringLiteral("A-2")));
                EXPECT_TRUE(saysWhyItFailed(failure) && failure.endsWith(QStringLiteral(" / Hata"))) << qPrintable(failure);
                EXPECT_TRUE(messages.shown().isEmpty());
            } else {
                // The line of source 41 is deleted first, then the insert fails because source 42
                // holds "A-2". The delete has to be undone as well, so that "A-1" is back.
                EXPECT_EQ(KasaHarEkle(session(), line(QStringLiteral("C"), 41, QStringLiteral("A-2"))), 0);
                ASSERT_EQ(messages.shown().size(), 1);
                EXPECT_TRUE(saysWhyItFailed(messages.shown().at(0).text)) << qPrintable(messages.shown().at(0).text);
                EXPECT_EQ(messages.shown().at(0).caption, QStringLiteral("Hata"));
                EXPECT_EQ(messages.shown().at(0).kind, int(MesajTipi::Tamam));
            }
            // PostgreSQL refuses every statement after an error until the transaction is rolled
            // back, at least to a savepoint. This write therefore succeeds only if the failed call
            // has undone its own part within the caller's transaction.
            EXPECT_NE(KasaHarEkle(session(), line(QStringLiteral("C"), 43, QStringLiteral("A-3"))), 0);
            if (tx)
                tx->commit();
        }
        EXPECT_EQ(lines(), QStringList({"C 41 0 0 A-1", "C 42 0 0 A-2", "C 43 0 0 A-3"}));
    }
}

TEST_P(CashLines, ALineThatDoesNotReadBackIsRolledBack)
{
    KasaHarEkle(session(), line(QStringLiteral("B"), 51, QStringLiteral("ESKI")));
    // A server rule that swallows the new row.
    if (isPostgres()) {
        // The trigger fires after the insert, so the insert itself reports success and the loss
        // can be noticed only by reading the row back. PostgreSQL needs a separate function for
        // the body; SQLite takes it inline.
        db().exec(QStringLiteral("CREATE FUNCTION KASAH_YUT() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN DELETE FROM KASAH WHERE KREFNO = NEW.KREFNO; RETURN NULL; END $$"));
        db().exec(QStringLiteral("CREATE TRIGGER KASAH_YUT AFTER INSERT ON KASAH FOR EACH ROW EXECUTE FUNCTION KASAH_YUT()"));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER KASAH_YUT AFTER INSERT ON KASAH "
                                 "BEGIN DELETE FROM KASAH WHERE KREFNO = NEW.KREFNO; END"));
    }

    EXPECT_EQ(KasaHarEkle(session(), line(QStringLiteral("B"), 51, QStringLiteral("YENI"))), 0);
    EXPECT_EQ(lines(), QStringList({"B 0 51 0 ESKI"}));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).text, vexa::treasury::messages::CashLineNotWritten);
    // The caption differs from that of an insert the driver refuses, which is "Hata".
    EXPECT_EQ(messages.shown().at(0).caption, QStringLiteral("Uyarı"));

    // Inside a transaction the same is thrown, and the earlier line stays.
    messages.clear();
    {
        vexa::platform::Transaction tx(session().DBConn);
        EXPECT_EQ(thrown(line(QStringLiteral("B"), 51, QStringLiteral("YENI"))), vexa::treasury::messages::CashLineNotWritten + QStringLiteral(" / Uyarı"));
        // The commit is deliberate: had the failed call left its delete pending in this
        // transaction, it would become permanent here and "ESKI" would be gone.
        tx.commit();
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(lines(), QStringList({"B 0 51 0 ESKI"}));
}

// Several lines written together replace what their sources held before
// the call, take consecutive new keys beside a line's own, and go all or
// none: one that does not read back leaves every earlier line in place.
TEST_P(CashLines, LinesWrittenTogetherReplaceTheirSourcesEarlierLinesAndGoAllOrNone)
{
    KasaHarEkle(session(), line(QStringLiteral("B"), 51, QStringLiteral("ESKI-51")));
    KasaHarEkle(session(), line(QStringLiteral("C"), 61, QStringLiteral("ESKI-61")));
    CashLine own = line(QStringLiteral("K"), 0, QStringLiteral("KENDI"));
    own.KREFNO = 500;
    CashLine kept = line(QStringLiteral("B"), 51, QStringLiteral("YENI-51b"));
    // Shares source 51 with the first line of the call. The first one removes "ESKI-51", and Keep
    // lets this one stand beside "YENI-51".
    kept.earlierLines = vexa::treasury::EarlierCashLines::Keep;
    const QList<qint64> keys = vexa::treasury::writeCashLines(
        session(), {line(QStringLiteral("B"), 51, QStringLiteral("YENI-51")), own, kept, line(QStringLiteral("C"), 61, QStringLiteral("YENI-61"))});
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys.at(1), 500);
    // The line with key 500 stands between these two in the call but uses up no new key. It is
    // listed last below because 500 sorts after the others.
    EXPECT_EQ(keys.at(2), keys.at(0) + 1) << "new keys follow each other";
    EXPECT_EQ(lines(), QStringList({"B 0 51 0 YENI-51", "B 0 51 0 YENI-51b", "C 61 0 0 YENI-61", "K - - - KENDI"}));

    // A server rule that swallows the second new row.
    if (isPostgres()) {
        db().exec(QStringLiteral("CREATE FUNCTION KASAH_YUT() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN DELETE FROM KASAH WHERE KREFNO = NEW.KREFNO; RETURN NULL; END $$"));
        db().exec(QStringLiteral("CREATE TRIGGER KASAH_YUT AFTER INSERT ON KASAH FOR EACH ROW "
                                 "WHEN (NEW.CEVRAK = 'YUTULAN') EXECUTE FUNCTION KASAH_YUT()"));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER KASAH_YUT AFTER INSERT ON KASAH WHEN NEW.CEVRAK = 'YUTULAN' "
                                 "BEGIN DELETE FROM KASAH WHERE KREFNO = NEW.KREFNO; END"));
    }
    // The trigger spares documents other than 'YUTULAN', so the line "A" of source 71 is accepted
    // first and has to be withdrawn when the second one disappears.
    const QStringList before = lines();
    {
        vexa::platform::Transaction tx(session().DBConn);
        try {
            vexa::treasury::writeCashLines(session(), {line(QStringLiteral("B"), 71, QStringLiteral("A")),
                                                       line(QStringLiteral("B"), 72, QStringLiteral("YUTULAN"))});
            ADD_FAILURE() << "a line that does not read back was not told";
        } catch (const vexa::platform::UserError &e) {
            EXPECT_EQ(e.text(), vexa::treasury::messages::CashLineNotWritten);
        }
        // Committing after the caught error shows that the call itself took back line "A"; a
        // rollback here would hide a leftover.
        tx.commit();
    }
    EXPECT_EQ(lines(), before);
}

VEXA_INSTANTIATE_BACKENDS(CashLines);

} // namespace
