/*
 * Drives a sales quotation through its revisions as a user would: a new revision is made, the kept
 * ones are listed, and an older one is swapped back. The fixture writes its rows straight into the
 * database, and the form is then opened through the registry and worked by the captions of its
 * menu. Results are read both from the tables and from the form's own datasets, because the swap
 * has to reach both. The test is one sequence in which each step builds on the state the step
 * before it left.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "documents/documentsmodule.h"
#include "framework/logview/tflogviewm.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::Tfteklif;

namespace {

/// Sales quotation 1 of the customer 120, approved, with a line of two
/// screws; the documents' module gives the history viewer its actions.
class QuotationRevisions : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base set-up does not leave this function, so without the return the
        // seeding below would still run.
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        // Differs from the 'Onaylandı' of the seeded row, so the test can tell a new revision's
        // approval code from one carried over.
        setParameter(u"TEKONAY"_s, u"Onaylanmadı"_s);
        grant(u"M_TEKLIF"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // The customer and the stock card go in before the quotation and the line that name them.
        // The line's amounts agree: 2 x 5 = 10, and the same 10 in TUTARTL because the line is in
        // TL.
        for (const char *sql :
             {"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')",
              "INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI) VALUES ('VIDA', 'Vida', 'ADET', 'S')",
              "INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH, ONAYKODU, TEKLIFKONU) "
              "VALUES (1, 'Verilen', 'V1', '120', '2024-03-01', 'Onaylandı', 'İlk')",
              "INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, REFNOK, STOKKOD, BIRIM, MIKTAR, FIYAT, TUTAR, TUTARTL, DOVKOD) "
              "VALUES (11, 1, 11, 0, 'VIDA', 'ADET', 2, 5, 10, 10, 'TL')"})
            db().exec(QString::fromUtf8(sql));
        documents::DocumentsModule().registerInto(session().registry());
        quotations::QuotationsModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<framework::TfLogViewM, Tfteklif>();
        SessionTest::TearDown();
    }

    Tfteklif *openQuotation()
    {
        core::OpenerCall call{.session = session()};
        call.extras.insert(u"cFisTuru"_s, u"Verilen"_s);
        session().registry().part<core::FormOpeners>().open(u"teklifAc"_s, call);
        auto *form = vexa::testing::shownWindow<Tfteklif>();
        EXPECT_TRUE(form);
        // EXPECT_TRUE records a failure without stopping, so the pointer still has to be guarded
        // here, and callers assert on the result.
        if (form) {
            EXPECT_TRUE(form->qry().locate(u"FISNO"_s, 1));
            EXPECT_TRUE(form->SayfaGec(form->TabSheet1, false));
        }
        return form;
    }

    static QAction *operation(const Tfteklif &form, const QString &caption)
    {
        for (QAction *action : form.PpMenuMD->actions())
            if (action->text() == caption)
                return action;
        ADD_FAILURE() << qPrintable(caption) << " is no operation";
        return nullptr;
    }

    QString stored(const char *column)
    {
        // The column name is pasted into the text because SQL cannot bind a name as a parameter.
        // The value comes from the table, so unsaved changes in the form do not show.
        return text(u"SELECT %1 FROM TEKLIF WHERE FISNO = 1"_s.arg(QLatin1String(column)));
    }
};

// "Yeni Revizyon" keeps the quotation as it stood and starts revision "1";
// "Revizyona Uğramış Teklifler" lists the revisions alone, its swap refused
// while the quotation is edited and, once saved, putting the revision back
// in place of the quotation, whose state becomes a revision of its own.
TEST_P(QuotationRevisions, ARevisionIsMadeListedAndSwappedBackThroughTheForm)
{
    Tfteklif *form = openQuotation();
    ASSERT_TRUE(form);
    quotations::QuotationDocument &doc = form->document();
    messages.clear();
    // Queued before the trigger, because the question is asked while the trigger runs.
    messages.answer(core::mesajSonucu::Evet);
    operation(*form, u"Yeni Revizyon"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{u"Yeni revizyon oluşturmak istediğinize emin misiniz?"_s, u"İşlem tamamlanmıştır"_s}));
    EXPECT_EQ(stored("REVNO"), u"1"_s);
    EXPECT_EQ(stored("ONAYKODU"), u"Onaylanmadı"_s);
    EXPECT_EQ(doc.teklif.fieldByName(u"REVNO"_s).asString(), u"1"_s) << "the form shows the new revision";
    EXPECT_TRUE(doc.teklif.isEditing());

    doc.teklif.fieldByName(u"TEKLIFKONU"_s).setValue(u"İkinci"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // The kept revision is logged as 'R', so it adds nothing to this count of 'U' rows.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIF_LOG WHERE LOGTIP = 'U'"_s), 2) << "the saves' own history";

    // The operation opens a modal dialog and does not return until it closes. The zero timer fires
    // inside that dialog's event loop and accepts it.
    QTimer::singleShot(0, qApp, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    operation(*form, u"Revizyona Uğramış Teklifler"_s)->trigger();
    auto *viewer = vexa::testing::shownWindow<framework::TfLogViewM>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->windowTitle(), u"Revizyona Uğramış Teklifler"_s);
    EXPECT_EQ(viewer->SenderForm.data(), form);
    // TEKLIF_LOG holds at least three rows by now, two 'U' and one 'R', yet the viewer lists one.
    EXPECT_EQ(viewer->qry().recordCount(), 1) << "the revisions alone";
    ASSERT_TRUE(viewer->SayfaGec(viewer->TabSheet1, false));
    EXPECT_EQ(viewer->logTip(), u"R"_s);
    EXPECT_EQ(viewer->dSet.fieldByName(u"TEKLIFKONU"_s).asString(), u"İlk"_s);
    auto *swap = viewer->ppMenu->findChild<QAction *>(u"MevcutTeklifleYerDegistir1"_s);
    ASSERT_TRUE(swap);
    EXPECT_TRUE(swap->isVisible()) << "the quotation form is a quotation the viewer may swap into";

    doc.teklif.edit();
    messages.clear();
    swap->trigger();
    EXPECT_EQ(messages.lastText(), u"Önce bu revizyonun bağlı olduğu teklifi kaydetmelisiniz"_s);
    EXPECT_EQ(stored("TEKLIFKONU"), u"İkinci"_s);
    // Takes the quotation out of edit, the condition on which the swap was just refused.
    doc.teklif.cancel();

    messages.clear();
    // A QPointer turns null when its object is destroyed, so it can still be tested after the
    // viewer has gone.
    QPointer<framework::TfLogViewM> open(viewer);
    swap->trigger();
    EXPECT_EQ(messages.lastText(), u"İşlem tamamlanmıştır"_s);
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(open) << "the viewer closes";
    EXPECT_EQ(stored("TEKLIFKONU"), u"İlk"_s);
    EXPECT_EQ(stored("ONAYKODU"), u"Onaylandı"_s) << "the revision as it was kept";
    EXPECT_EQ(text(u"SELECT TEKLIFKONU FROM TEKLIF_LOG WHERE LOGTIP = 'R'"_s), u"İkinci"_s)
        << "the quotation as it stood is the revision now";
    // One 'R' row before the swap and one after it: the two states change places, and no second
    // revision piles up.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIF_LOG WHERE LOGTIP = 'R'"_s), 1);
    EXPECT_EQ(doc.teklif.fieldByName(u"TEKLIFKONU"_s).asString(), u"İlk"_s) << "the form read it again";
    EXPECT_EQ(doc.tekhar.recordCount(), 1);
}

} // namespace

// A TEST_P suite runs no case until it is instantiated.
VEXA_INSTANTIATE_BACKENDS(QuotationRevisions);
