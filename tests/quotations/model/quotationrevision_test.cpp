#include "quotations/document/quotationdocument.h"
#include "quotations/revisions/quotationrevision.h"
#include "quotations/save/quotationeditor.h"

#include "core/history/historyrules.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "core/registry/registry.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using quotations::QuotationDocument;
using quotations::QuotationEditor;
using quotations::QuotationRevision;

namespace {

TEST(RevisionNumber, ABlankOneBecomesOneANumberGrowsAnyOtherTextEmpties)
{
    const struct
    {
        const char *revno;
        const char *next;
    } cases[] = {{"", "1"}, {"  ", "1"}, {"1", "2"}, {" 9 ", "10"}, {"A", ""}, {"2b", ""}, {"1.5", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(quotations::nextRevisionNumber(QString::fromUtf8(c.revno)), QString::fromUtf8(c.next)) << c.revno;
}

/// Stored sales quotation 1 of the customer 120, approved, with a line of
/// screws (VIDA) and one of a kit (KIT, a package of screws), shown as the
/// entry page shows it; the user "7" is the personnel P7, who made it.
class QuotationRevisionTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.CarDecTeklif = 2;
        f.DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"TEKONAY"_s, u"Onaylanmadı"_s);
        for (const char *sql :
             {"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')",
              "INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI) VALUES ('VIDA', 'Vida', 'ADET', 'S'), ('KIT', 'Kit', 'ADET', 'P')",
              "INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, ORAN) VALUES ('KIT', 'VIDA', 4, 1)",
              "INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P7', 'Hazırlayan', '7'), ('P8', 'Başkası', '8')",
              "INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH, ONAYKODU, HAZIRLAYA2, KONTROLEDEN, REVACIK) "
              "VALUES (1, 'Verilen', 'V1', '120', '2024-02-01', 'Onaylandı', 'P8', 'P8', 'Fiyat değişti')",
              "INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, REFNOK, STOKKOD, BIRIM, MIKTAR, FIYAT, TUTAR, TUTARTL, DOVKOD) "
              "VALUES (11, 1, 11, 0, 'VIDA', 'ADET', 10, 5, 50, 50, 'TL'), (12, 1, 12, 0, 'KIT', 'ADET', 1, 100, 100, 100, 'TL')"})
            db().exec(QString::fromUtf8(sql));
        session().registry().part<core::UserPersonnel>().setReader(
            [](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = u"P7"_s}); });
        // As the quotations' module registers it.
        session().registry().part<core::HistoryRules>().addOwnNote(u"TEKLIF"_s, u"REVACIK"_s);
        document = std::make_unique<QuotationDocument>(session(), u"Verilen"_s);
        editor = std::make_unique<QuotationEditor>(session(), *document);
        revision = std::make_unique<QuotationRevision>(session(), *document);
        revision->bind(editor->editor());
        header().open();
        document->tekhar.open();
        show();
    }

    void TearDown() override
    {
        revision.reset();
        editor.reset();
        document.reset();
        SessionTest::TearDown();
    }

    Dataset &header() const { return document->teklif; }

    /// The quotation read again and put into edit, as the entry page shows it.
    void show()
    {
        platform::QueryDataset row(db());
        row.setSql(u"SELECT FISNO FROM TEKLIF WHERE FISNO = 1"_s);
        row.open();
        editor->editor().Data2Temp(row);
        document->loadLines();
        header().edit();
    }

    /// A revision asked and answered `answer`.
    bool revise(int answer = core::mesajSonucu::Evet)
    {
        messages.clear();
        messages.answer(answer);
        return revision->RevizeOlarakKaydet(true, false, [this] { editor->save(); });
    }

    QString stored(const char *column)
    {
        return text(u"SELECT %1 FROM TEKLIF WHERE FISNO = 1"_s.arg(QLatin1String(column)));
    }

    /// The revisions kept: "REVNO ONAYKODU LOGACIK lines", oldest first.
    QStringList revisions()
    {
        QStringList out;
        platform::Query q(db(), u"SELECT L.REVNO, L.ONAYKODU, L.LOGACIK, (SELECT COUNT(*) FROM TEKHAR_LOG H WHERE "
                                "H.LOGREFNOUST = L.LOGREFNO) FROM TEKLIF_LOG L WHERE L.FISNO = 1 AND L.LOGTIP = 'R' "
                                "ORDER BY L.LOGREFNO"_s);
        q.exec();
        while (q.next())
            out << u"%1 %2 %3 %4"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return out;
    }

    /// The quotation's approval rows: "ONCEKIREFNO PKODU ONAYKOD ACIKLAMA".
    QStringList approvalRows()
    {
        QStringList out;
        platform::Query q(db(), u"SELECT ONCEKIREFNO, PKODU, ONAYKOD, ACIKLAMA FROM KAYITONAY WHERE DOSYA = 'TEKLIF' "
                                "AND XWHERE = 'FISNO=1' ORDER BY REFNO"_s);
        q.exec();
        while (q.next())
            out << u"%1 %2 %3 %4"_s.arg(QString::number(q.value(0).toLongLong()), q.value(1).toString(), q.value(2).toString(),
                                        q.value(3).toString())
                       .trimmed();
        return out;
    }

    std::unique_ptr<QuotationDocument> document;
    std::unique_ptr<QuotationEditor> editor;
    std::unique_ptr<QuotationRevision> revision;
};

// A revision keeps the quotation as it stood, its lines with it (the kit's
// component as stored), and starts the next one: REVNO empty, then "1",
// then "2", the approval back to TEKONAY, the date today's, the maker the
// reviser; the quotation is left in edit.
TEST_P(QuotationRevisionTest, ARevisionKeepsTheQuotationAndStartsTheNext)
{
    ASSERT_TRUE(revise());
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{u"Yeni revizyon oluşturmak istediğinize emin misiniz?"_s, u"İşlem tamamlanmıştır"_s}));
    EXPECT_EQ(revisions(), QStringList{u" Onaylandı Fiyat değişti 2"_s});
    for (const auto &[column, value] : {std::pair{"REVNO", u"1"_s}, std::pair{"REVIZYON", u"E"_s},
                                        std::pair{"ONAYKODU", u"Onaylanmadı"_s}, std::pair{"HAZIRLAYA2", u"P7"_s},
                                        std::pair{"KONTROLEDEN", QString()}})
        EXPECT_EQ(stored(column), value) << column;
    EXPECT_EQ(platform::Query::toDateTime(session().DBConn.scalar(u"SELECT TARIH FROM TEKLIF WHERE FISNO = 1"_s)).date(),
              QDate(2024, 3, 5));
    EXPECT_TRUE(header().isEditing()) << "the new revision is edited";
    EXPECT_FALSE(header().isModified());
    EXPECT_TRUE(approvalRows().isEmpty()) << "without the workflow no approval rows";

    ASSERT_TRUE(revise());
    EXPECT_EQ(stored("REVNO"), u"2"_s);
    EXPECT_EQ(revisions().size(), 2);
    EXPECT_EQ(revisions().last(), u"1 Onaylanmadı Fiyat değişti 3"_s) << "the component of the kit, as the save stored it";

    db().exec(u"UPDATE TEKLIF SET REVNO = 'A' WHERE FISNO = 1"_s);
    show();
    ASSERT_TRUE(revise());
    EXPECT_EQ(stored("REVNO"), QString()) << "a text that is no number empties";
}

// No revision is made of a quotation with changes not saved, on "Hayır",
// or without the history of TEKLIF; and a save that fails or is refused
// leaves no revision, no approval row, and the quotation as stored.
TEST_P(QuotationRevisionTest, NothingIsKeptWhenTheRevisionDoesNotGoThrough)
{
    header().fieldByName(u"EVRAKNO"_s).setValue(u"V9"_s);
    messages.clear();
    EXPECT_FALSE(revision->RevizeOlarakKaydet(true, false, [this] { editor->save(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Önce kaydetmelisiniz"_s});
    header().cancel();
    show();
    EXPECT_FALSE(revision->RevizeOlarakKaydet(true, true, [this] { editor->save(); })) << "changed lines";
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Önce kaydetmelisiniz"_s});

    EXPECT_FALSE(revise(core::mesajSonucu::Hayir));
    EXPECT_EQ(stored("REVNO"), QString());

    db().exec(u"UPDATE YDOSYAL SET LOGDOSYA = 'H' WHERE DOSYA = 'TEKLIF'"_s);
    EXPECT_FALSE(revise());
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Yeni revizyon oluşturmak istediğinize emin misiniz?"_s});
    db().exec(u"UPDATE YDOSYAL SET LOGDOSYA = 'E' WHERE DOSYA = 'TEKLIF'"_s);

    setParameter(u"ISKONTOYETKI"_s, u"E"_s);
    db().exec(u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, PKODU, ONAYKOD) VALUES "
              "(5, 0, 'TEKLIF', 'FISNO=1', 'P7', 'Y')"_s);
    // The kit's package gone, the save's components cannot be made.
    db().exec(u"ALTER TABLE STOKPAKET RENAME TO STOKPAKET_YOK"_s);
    EXPECT_FALSE(revise());
    const QStringList told = messages.takeTexts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().startsWith(u"Kayıt işlemi tamamlanamadı"_s)) << qPrintable(told.join(u" / "_s));
    db().exec(u"ALTER TABLE STOKPAKET_YOK RENAME TO STOKPAKET"_s);
    EXPECT_TRUE(revisions().isEmpty());
    EXPECT_EQ(approvalRows(), QStringList{u"0 P7 Y"_s});
    EXPECT_EQ(stored("REVNO"), QString());
    EXPECT_EQ(stored("ONAYKODU"), u"Onaylandı"_s);
    EXPECT_EQ(header().fieldByName(u"ONAYKODU"_s).asString(), u"Onaylandı"_s) << "the revision's values taken back";
    EXPECT_TRUE(header().isEditing());
    EXPECT_FALSE(header().isModified());

    // The same revision with the package back goes through.
    EXPECT_TRUE(revise());
    EXPECT_EQ(revisions().size(), 1);
}

// Under the workflow a revision continues the reviser's own "Y" row with a
// row noting "Yeni Revizyon" and a pending "-"; one by a user without a "Y"
// row of the quotation continues row 0.
TEST_P(QuotationRevisionTest, UnderTheWorkflowTheRevisionContinuesTheRevisersOwnRow)
{
    setParameter(u"ISKONTOYETKI"_s, u"E"_s);
    db().exec(u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, PKODU, ONAYKOD) VALUES "
              "(5, 0, 'TEKLIF', 'FISNO=1', 'P7', 'Y'), (6, 5, 'TEKLIF', 'FISNO=1', 'P7', 'O'), (7, 6, 'TEKLIF', 'FISNO=1', 'P8', '-'), "
              "(8, 0, 'TEKLIF', 'FISNO=2', 'P8', 'Y')"_s);
    ASSERT_TRUE(revise());
    EXPECT_EQ(approvalRows(), (QStringList{u"0 P7 Y"_s, u"5 P7 O"_s, u"6 P8 -"_s, u"5 P7  Yeni Revizyon"_s, u"5 P7 -"_s}));

    session().registry().part<core::UserPersonnel>().setReader(
        [](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = u"P8"_s}); });
    ASSERT_TRUE(revise());
    EXPECT_EQ(approvalRows().mid(5), (QStringList{u"0 P8  Yeni Revizyon"_s, u"0 P8 -"_s}))
        << "P8's own row is of another quotation";
    EXPECT_EQ(stored("HAZIRLAYA2"), u"P8"_s);
}

// Without a window, inside a caller's transaction (the revision swap's),
// the stored quotation is kept and its header written; rolled back, none
// of it stays.
TEST_P(QuotationRevisionTest, TheStoredRevisionJoinsItsCallersTransaction)
{
    header().cancel();
    {
        platform::Transaction transaction(session().DBConn);
        revision->writeStoredRevision(1);
    }
    EXPECT_TRUE(revisions().isEmpty());
    EXPECT_EQ(stored("REVNO"), QString());
    {
        platform::Transaction transaction(session().DBConn);
        revision->writeStoredRevision(1);
        transaction.commit();
    }
    EXPECT_EQ(revisions(), QStringList{u" Onaylandı Fiyat değişti 2"_s});
    EXPECT_EQ(stored("REVNO"), u"1"_s);
    EXPECT_EQ(stored("ONAYKODU"), u"Onaylanmadı"_s);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(QuotationRevisionTest);
