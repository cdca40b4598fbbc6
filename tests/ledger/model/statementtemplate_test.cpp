#include "ledger/statements/statementtemplate.h"

#include "core/messages/messageservice.h"
#include "ledger/statements/templatestore.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using namespace vexa::ledger::statements;

namespace {

class StatementTemplateTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"DELETE FROM KULLAN WHERE KNO IN ('7', '8')"_s);
        db().exec(u"INSERT INTO KULLAN (KNO) VALUES ('7'), ('8')"_s);
    }

    static TemplateRow row(const QString &side, const QString &code, const QString &kind = u"Hesap"_s)
    {
        TemplateRow r = newTemplateRow();
        r.GRUPKODU = side;
        r.SATIRTURU = kind;
        r.RAPORKODU = code;
        r.ACIKLAMA = u"Satır "_s + code;
        r.HESAPKODU1 = code;
        r.HESKARAKTER = u"Borç"_s;
        r.FORMUL = u"["_s + code + u"]"_s;
        return r;
    }

    /// A stored template of `kind` with the rows of `codes` on each of its
    /// sides, SIRA 10, 20, …, and a footnote.
    double stored(const QString &kind, const QStringList &codes)
    {
        platform::Transaction tx(db());
        const double fisno = MaliTabloOlustur(db(), kind, u"Ana"_s, u"Ana tablo"_s);
        for (const QString &side : templateSides(kind)) {
            int sira = 0;
            for (const QString &code : codes) {
                TemplateRow r = row(side, code);
                r.SIRA = sira += 10;
                MaliTabloSatirEkle(db(), fisno, r);
            }
        }
        MaliTabloDipnotYaz(db(), fisno, u"1. Dipnot\r\n2. Dipnot"_s);
        tx.commit();
        return fisno;
    }

    /// The stored rows of a side as "SIRA:RAPORKODU".
    QStringList order(double fisno, const QString &side)
    {
        QStringList out;
        for (const TemplateRow &r : templateRows(db(), fisno, side))
            out << QString::number(r.SIRA) + u":"_s + r.RAPORKODU;
        return out;
    }

    QStringList keys(double fisno)
    {
        return rows(u"SELECT REFNO FROM MHMALIH WHERE FISNO = :F ORDER BY REFNO"_s, {{u"F"_s, fisno}});
    }

    QStringList rows(const QString &sql, const platform::SqlParams &params = {})
    {
        QStringList out;
        platform::Query q(db(), sql);
        q.exec(params);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    QString footnote(double fisno)
    {
        return db().scalar(u"SELECT DIPNOT FROM MHMALIM WHERE FISNO = :F"_s, {{u"F"_s, fisno}}).toString();
    }
};

// An added template has its name as its description and no rows; a header
// that cannot be written throws and leaves no template behind.
TEST_P(StatementTemplateTest, AnAddedTemplateIsAnEmptyHeaderOrNothing)
{
    const double fisno = addTemplate(db(), u"GL"_s, u"Yeni"_s);
    EXPECT_GT(fisno, 0);
    EXPECT_EQ(rows(u"SELECT FISTURU || '/' || RAPORADI || '/' || ACIKLAMA FROM MHMALIM"_s), QStringList{u"GL/Yeni/Yeni"_s});
    EXPECT_TRUE(keys(fisno).isEmpty());

    db().exec(u"CREATE UNIQUE INDEX UX_TEST_RAPORADI ON MHMALIM (RAPORADI)"_s);
    EXPECT_THROW(addTemplate(db(), u"GL"_s, u"Yeni"_s), platform::DbError);
    db().exec(u"DROP INDEX UX_TEST_RAPORADI"_s);
    EXPECT_EQ(rows(u"SELECT FISNO FROM MHMALIM"_s), QStringList{QString::number(fisno)});
}

// A copy has the kind and every row of each side in order, with keys of
// its own, its new name and an empty footnote; the source is unchanged.
TEST_P(StatementTemplateTest, ACopyKeepsItsRowsInOrderWithNewKeysAndNoFootnote)
{
    const double source = stored(u"BL"_s, {u"100"_s, u"120"_s, u"153"_s});
    const QStringList sourceKeys = keys(source);
    const double copy = copyTemplate(db(), source, u"Kopya"_s);

    EXPECT_NE(copy, source);
    EXPECT_EQ(rows(u"SELECT FISTURU || '/' || RAPORADI FROM MHMALIM WHERE FISNO = :F"_s, {{u"F"_s, copy}}),
              QStringList{u"BL/Kopya"_s});
    for (const QString &side : {u"Aktif"_s, u"Pasif"_s})
        EXPECT_EQ(order(copy, side), order(source, side)) << qPrintable(side);
    const QList<TemplateRow> from = templateRows(db(), source, u"Pasif"_s);
    const QList<TemplateRow> to = templateRows(db(), copy, u"Pasif"_s);
    ASSERT_EQ(to.size(), 3);
    EXPECT_EQ(to[1].FORMUL, from[1].FORMUL);
    EXPECT_EQ(to[1].HESKARAKTER, from[1].HESKARAKTER);
    EXPECT_EQ(to[1].ACIKLAMA, from[1].ACIKLAMA);
    const QStringList copyKeys = keys(copy);
    EXPECT_EQ(copyKeys.size(), 6);
    for (const QString &k : copyKeys)
        EXPECT_FALSE(sourceKeys.contains(k)) << qPrintable(k);
    EXPECT_TRUE(footnote(copy).isEmpty());
    EXPECT_FALSE(footnote(source).isEmpty());
    EXPECT_EQ(keys(source), sourceKeys);
}

// Moving a row (deleted and inserted again elsewhere) and saving numbers
// each side from 1 in its new order, the rows under new keys; the footnote
// is written for the kinds that show it and kept for a cost-of-sales one.
TEST_P(StatementTemplateTest, SavingRenumbersEachSideAndKeepsTheFootnoteWhereNotShown)
{
    struct Case
    {
        QString kind;
        QString footnoteAfter;
    };
    const Case cases[] = {{u"BL"_s, u"Yeni dipnot"_s}, {u"GL"_s, u"Yeni dipnot"_s}, {u"SM"_s, u"1. Dipnot\r\n2. Dipnot"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.kind));
        const double fisno = stored(c.kind, {u"100"_s, u"120"_s, u"153"_s});
        const QStringList before = keys(fisno);
        StatementTemplate t(session());
        ASSERT_TRUE(t.open(fisno));
        EXPECT_EQ(t.FISTURU, c.kind);
        for (const QString &side : templateSides(c.kind)) {
            QList<TemplateRow> &r = t.rows(side);
            ASSERT_EQ(r.size(), 3);
            r.insert(0, r.takeAt(2));
        }
        t.RAPORADI = u"Değişti"_s;
        t.DIPNOT = u"Yeni dipnot"_s;
        ASSERT_TRUE(t.save());
        for (const QString &side : templateSides(c.kind))
            EXPECT_EQ(order(fisno, side), (QStringList{u"1:153"_s, u"2:100"_s, u"3:120"_s})) << qPrintable(side);
        EXPECT_EQ(footnote(fisno), c.footnoteAfter);
        EXPECT_EQ(rows(u"SELECT RAPORADI FROM MHMALIM WHERE FISNO = :F"_s, {{u"F"_s, fisno}}), QStringList{u"Değişti"_s});
        for (const QString &k : keys(fisno))
            EXPECT_FALSE(before.contains(k)) << qPrintable(k);
        EXPECT_EQ(t.aktifler.first().RAPORKODU, u"153"_s) << "read again after the save";
        EXPECT_EQ(t.aktifler.first().SIRA, 1);
    }
}

// A save that fails part-way (on its second side, the first one written)
// writes nothing: the stored rows stay as they were.
TEST_P(StatementTemplateTest, AFailedSaveLeavesTheStoredTemplateWhole)
{
    const double fisno = stored(u"BL"_s, {u"100"_s, u"120"_s});
    StatementTemplate t(session());
    ASSERT_TRUE(t.open(fisno));
    t.aktifler.removeFirst();
    t.pasifler[1].RAPORKODU = t.pasifler[0].RAPORKODU;
    db().exec(u"CREATE UNIQUE INDEX UX_TEST_RAPORKODU ON MHMALIH (FISNO, GRUPKODU, RAPORKODU)"_s);
    EXPECT_THROW(t.save(), platform::DbError);
    db().exec(u"DROP INDEX UX_TEST_RAPORKODU"_s);
    EXPECT_EQ(order(fisno, u"Aktif"_s), (QStringList{u"10:100"_s, u"20:120"_s}));
    EXPECT_EQ(order(fisno, u"Pasif"_s), (QStringList{u"10:100"_s, u"20:120"_s}));
}

// The template being edited holds its record lock: another workstation can
// neither open, save nor delete it until the editor lets it go.
TEST_P(StatementTemplateTest, ASecondSessionCannotOpenOrDeleteAHeldTemplate)
{
    const double fisno = stored(u"GL"_s, {u"600"_s});
    auto mine = std::make_unique<StatementTemplate>(session());
    ASSERT_TRUE(mine->open(fisno));
    ASSERT_TRUE(mine->locked());

    auto other = newSession(u"8"_s);
    {
        StatementTemplate theirs(*other);
        messages.clear();
        EXPECT_FALSE(theirs.open(fisno));
        EXPECT_FALSE(theirs.locked());
        EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt şu an kullanımdadır."_s)) << qPrintable(messages.lastText());
        theirs.FISNO = fisno;
        theirs.FISTURU = u"GL"_s;
        EXPECT_FALSE(theirs.save());
        EXPECT_FALSE(deleteTemplate(*other, fisno));
    }
    EXPECT_EQ(order(fisno, u"Aktif"_s), QStringList{u"10:600"_s});

    mine.reset();
    StatementTemplate theirs(*other);
    EXPECT_TRUE(theirs.open(fisno)) << "let go once the first editor closed";
}

// Deleting a template takes its rows with it and leaves the others whole;
// a template that is gone does not open.
TEST_P(StatementTemplateTest, DeletingATemplateTakesItsRowsAndNothingElse)
{
    const double gone = stored(u"BL"_s, {u"100"_s, u"120"_s});
    const double kept = stored(u"BL"_s, {u"300"_s});
    EXPECT_TRUE(deleteTemplate(session(), gone));
    EXPECT_EQ(rows(u"SELECT FISNO FROM MHMALIM"_s), QStringList{QString::number(kept)});
    EXPECT_EQ(rows(u"SELECT DISTINCT FISNO FROM MHMALIH"_s), QStringList{QString::number(kept)});
    StatementTemplate t(session());
    EXPECT_FALSE(t.open(gone));
    EXPECT_FALSE(t.locked());
}

VEXA_INSTANTIATE_BACKENDS(StatementTemplateTest);

} // namespace
