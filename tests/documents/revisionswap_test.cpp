#include "core/locks/recordlocks.h"
#include "documents/documentsmessages.h"
#include "documents/revisions/revisionswap.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "tests/documents/quotationhistorytest.h"

#include <gtest/gtest.h>

using namespace vexa;
using documents::MevcutTeklifleYerDegistir;

namespace {

/// Quotation 10 kept as a revision, then changed: its description, and its
/// plain line B replaced by a line of A.
class RevisionSwap : public vexa::testing::QuotationHistoryTest
{
protected:
    void SetUp() override
    {
        QuotationHistoryTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it is checked again before
        // the database is used.
        if (IsSkipped())
            return;
        revision = keepRevision();
        conn().exec(QStringLiteral("UPDATE TEKLIF SET ACIKLAMA = 'Son hali', REVACIK = 'Yeni fiyat' WHERE FISNO = 10"));
        conn().exec(QStringLiteral("DELETE FROM TEKHAR WHERE REFNO = 3"));
        line(4, "A", 5);
    }

    /// What the swap may change: the quotation, its lines, its history.
    QStringList everything()
    {
        // The parts are compared as one ordered list, so each table with several rows is read in
        // key order. LOGREFNO is included so that a revision replaced by an equal one would still
        // show.
        return rows(QStringLiteral("SELECT ACIKLAMA, GENTOP FROM TEKLIF"))
               + rows(QStringLiteral("SELECT REFNO, REFNOK, STOKKOD, MIKTAR FROM TEKHAR ORDER BY REFNO"))
               + rows(QStringLiteral("SELECT LOGREFNO, LOGTIP, ACIKLAMA FROM TEKLIF_LOG ORDER BY LOGREFNO"))
               + rows(QStringLiteral("SELECT LOGREFNOUST, REFNO, STOKKOD FROM TEKHAR_LOG ORDER BY LOGREFNOUST, REFNO"));
    }

    // LOGREFNO of the revision kept in SetUp, the key the swap is called with.
    double revision = 0;
};

TEST_P(RevisionSwap, TheRevisionTakesThePlaceOfTheQuotationWhichBecomesARevision)
{
    vexa::testing::QuotationStandIn quotation(session(), 10);
    ASSERT_TRUE(MevcutTeklifleYerDegistir(session(), revision, quotation)) << qPrintable(messages.lastText());

    EXPECT_EQ(rows(QStringLiteral("SELECT ACIKLAMA, REVACIK FROM TEKLIF WHERE FISNO = 10")),
              QStringList{QStringLiteral("İlk hali Fiyat değişti")});
    // The revision's lines without its stale component, the package expanded again.
    EXPECT_EQ(quotationLines(), (QStringList{QStringLiteral("PK 1 line"), QStringLiteral("B 1 line"), QStringLiteral("A 2 component"),
                                             QStringLiteral("B 1 component")}));
    // LOGACIK holds the REVACIK the quotation had when it was swapped out.
    EXPECT_EQ(rows(QStringLiteral("SELECT LOGTIP, ACIKLAMA, LOGACIK FROM TEKLIF_LOG")),
              QStringList{QStringLiteral("R Son hali Yeni fiyat")})
        << "the old revision is gone, the quotation as it stood is the new one";
    // The new revision's key is not known here, so its lines are found by excluding the old one: 1
    // (PK), 2 (its component A) and 4 (A).
    EXPECT_EQ(rows(QStringLiteral("SELECT STOKKOD FROM TEKHAR_LOG WHERE LOGREFNOUST <> %1 ORDER BY REFNO").arg(revision)),
              (QStringList{QStringLiteral("PK"), QStringLiteral("A"), QStringLiteral("A")}));
    EXPECT_EQ(count(QStringLiteral("TEKHAR_LOG"), QStringLiteral("LOGREFNOUST = %1").arg(revision)), 0);
    EXPECT_EQ(count(QStringLiteral("YKILIT")), 0);
    EXPECT_EQ(quotation.refreshes, 1);
    EXPECT_EQ(messages.lastText(), documents::messages::Done);
}

TEST_P(RevisionSwap, ASwapThatCannotBeMadeLeavesEverythingAsItWas)
{
    const QStringList before = everything();
    vexa::testing::QuotationStandIn quotation(session(), 10);

    // Being edited: refused with its reason.
    quotation.editing = true;
    EXPECT_FALSE(MevcutTeklifleYerDegistir(session(), revision, quotation));
    EXPECT_EQ(messages.lastText(), documents::messages::SaveQuotationFirst);
    quotation.editing = false;

    // Held by another user: refused by the lock.
    auto other = newSession(QStringLiteral("8"));
    // The lock reads the record's key from a dataset's current row, so one posted row with FISNO
    // 10 stands for the quotation.
    platform::MemoryDataset key;
    key.addField(QStringLiteral("FISNO"), platform::FieldType::Float);
    key.open();
    key.append();
    key.fieldByName(QStringLiteral("FISNO")).setValue(10.0);
    key.post();
    ASSERT_TRUE(core::KayitKilitle(*other, QStringLiteral("TEKLIF"), key, {QStringLiteral("FISNO")}));
    messages.clear();
    EXPECT_FALSE(MevcutTeklifleYerDegistir(session(), revision, quotation));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt şu an kullanımdadır."))) << qPrintable(messages.lastText());
    // Without this release the last case would stop at the lock and never reach the failing
    // insert.
    core::KayitKilitCoz(*other, QStringLiteral("TEKLIF"), key, {QStringLiteral("FISNO")});
    EXPECT_EQ(everything(), before);

    // Failing half-way: the header updated, the lines deleted and one put
    // back when the second meets the first's key.
    conn().exec(QStringLiteral("UPDATE TEKHAR_LOG SET REFNO = 1 WHERE REFNO = 3 AND LOGREFNOUST = :R"), {{QStringLiteral("R"), revision}});
    // Taken anew, because the changed history line already differs from the first snapshot.
    const QStringList broken = everything();
    EXPECT_THROW(MevcutTeklifleYerDegistir(session(), revision, quotation), platform::DbError);
    EXPECT_EQ(everything(), broken);
    EXPECT_EQ(count(QStringLiteral("YKILIT")), 0) << "the lock goes with the failure";
    // Counts over all three attempts, as they share one form.
    EXPECT_EQ(quotation.refreshes, 0);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(RevisionSwap);
