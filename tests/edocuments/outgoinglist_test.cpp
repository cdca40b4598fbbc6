// The outgoing e-invoice and e-waybill lists offscreen at the fake
// integrator: the buttons without a list, the update through the window with
// its message, cursor and fresh list, a fault reaching the error handler, the
// row colours, the event rows of a document and the list design's right.
#include "core/session/installationsettings.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/status/outgoingkind.h"
#include "edocuments/status/statusmessages.h"
#include "edocuments/status/tfgiden.h"
#include "framework/grid/gridlevel.h"
#include "framework/skin/skin.h"
#include "framework/widgets/dbmemo.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/datasetcolumn.h"
#include "tests/edocuments/support/sendfixture.h"
#include "tests/edocuments/support/statusanswers.h"
#include "tests/support/modalsteps.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QTableView>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using vexa::testing::column;
using edocuments::OutgoingKind;
using edocuments::TfGiden;
namespace messages = edocuments::messages;

namespace {

class OutgoingList : public vexa::testing::SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        if (IsSkipped())
            return;
        edocuments::EDocumentsModule().registerInto(session().registry());
        integrator.serve(session().installation());
        answers.install(integrator);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfGiden>();
        SendFixture::TearDown();
    }

    /// An invoice of March 2024 sent as `uuid` with the code 1000.
    void addSent(double fisno, int day, const QString &uuid)
    {
        addInvoice(fisno, QDate(2024, 3, day));
        db().exec(u"UPDATE STKFIS SET EFATUUID = :UUID WHERE FISNO = :FISNO"_s, {{u"UUID"_s, uuid}, {u"FISNO"_s, fisno}});
        edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1000, messages::LoggedSent, fisno);
    }

    /// The list of March 2024, read.
    TfGiden *listed(TfGiden *form)
    {
        form->BaslangicTarihi()->setDate(QDate(2024, 3, 1));
        form->BitisTarihi()->setDate(QDate(2024, 3, 31));
        form->tbListele->trigger();
        return form;
    }

    /// The colours of the list's row `recNo`, "none" for the grid's.
    static QString colours(TfGiden &form, int recNo)
    {
        const auto c = form.listLevel().rowColours(recNo);
        return c ? c->background.name() + u' ' + c->text.name() : u"none"_s;
    }

    vexa::testing::StatusAnswers answers;
    vexa::testing::FakeIntegrator integrator;
};

// Before a list is read, neither the update nor the event rows do anything.
TEST_P(OutgoingList, WithoutAListTheButtonsDoNothing)
{
    vexa::testing::ModalSteps none;
    for (TfGiden *form : {edocuments::EFGidenAc(session()), edocuments::EIGidenAc(session())}) {
        ASSERT_TRUE(form);
        EXPECT_FALSE(form->qStkFis().isActive());
        form->tbGuncelle->trigger();
        form->tbDurum->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList()) << qPrintable(form->windowTitle());
    }
    EXPECT_EQ(integrator.requests().size(), 0);
}

// The update logs the changes, says so, lists again with the new states and
// colours, and the wait cursor it showed is gone.
TEST_P(OutgoingList, TheUpdateLogsTheChangesAndListsAgain)
{
    addSent(1, 5, u"U-1"_s);
    addSent(2, 6, u"U-2"_s);
    addSent(3, 7, u"U-3"_s);
    answers.states = {{"U-1", {1300, "Başarılı", "Alıcı kabul etti", "Teşekkürler", "Accepted"}},
                      {"U-2", {1310, "Reddedildi", "Alıcı reddetti", "Fiyat hatalı", "Rejectted"}},
                      {"U-3", {1100, "İşleniyor", "Zarf kuyrukta", "", "WaitApprove"}}};
    session().slot<framework::Skin>().OzelRenk3 = 0x00FFFF;
    bool waited = true;
    // The main thread waits for each answer; the cursor is its state then.
    answers.asked = [&waited] { waited = waited && QApplication::overrideCursor() != nullptr; };
    TfGiden *form = listed(edocuments::EFGidenAc(session()));
    EXPECT_EQ(form->windowTitle(), messages::InvoiceListCaption);
    EXPECT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"3"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(column(form->qStkFis(), "XONAYKOD"), (QStringList{u"1000"_s, u"1000"_s, u"1000"_s}));
    EXPECT_EQ(messages.takeTexts(), QStringList());
    form->tbGuncelle->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::StatusesUpdated});
    EXPECT_TRUE(waited);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(column(form->qStkFis(), "XONAYKOD"), (QStringList{u"1100"_s, u"1310"_s, u"1300"_s}));
    EXPECT_EQ(column(form->qStkFis(), "XACIKLAMA4"), (QStringList{QString(), messages::InvoiceRejected, messages::InvoiceAccepted}));
    EXPECT_EQ(colours(*form, 1), u"none"_s);
    EXPECT_EQ(colours(*form, 2), u"#ffff00 #000000"_s);
    EXPECT_EQ(colours(*form, 3), u"#008000 #ffffff"_s);
    form->qStkFis().setRecNo(2);
    EXPECT_EQ(form->memo()->toPlainText(), u"Alıcı reddetti"_s);
    form->qStkFis().setRecNo(1);
    form->resize(1600, 400);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"efatura-giden-durum"_s);

    // Without the verdict in the layout no row stands out.
    framework::GridLevel &level = form->listLevel();
    for (int c = level.columnCount(); c-- > 0;)
        if (level.column(c).fieldName.compare(u"XACIKLAMA4"_s, Qt::CaseInsensitive) == 0) {
            std::vector<framework::GridColumn> kept;
            for (int k = 0; k < level.columnCount(); ++k)
                if (k != c)
                    kept.push_back(level.column(k));
            level.clearColumns();
            for (const framework::GridColumn &column : kept)
                level.addColumn(column.fieldName) = column;
        }
    EXPECT_EQ(colours(*form, 3), u"none"_s);
}

// A fault in the middle of the list reaches the program's error handler:
// the rows logged before it stay, nothing is said of a completed update and
// the cursor is restored; a refused login writes nothing.
TEST_P(OutgoingList, AFaultOrARefusedLoginEndsTheUpdate)
{
    addSent(1, 5, u"U-1"_s);
    addSent(2, 6, u"U-2"_s);
    answers.states = {{"U-1", {1300, "Başarılı", "", "", "Accepted"}}, {"U-2", {1300, "Başarılı", "", "", "Accepted"}}};
    answers.faultFor = "U-1";
    TfGiden *form = listed(edocuments::EFGidenAc(session()));
    form->tbGuncelle->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Belge bulunamadı"_s});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(rows(u"SELECT FISNO, ONAYKOD FROM KONAYEFSD_VIEW ORDER BY FISNO"_s), (QStringList{u"1|1000"_s, u"2|1300"_s}));

    integrator.refuseLogins(true);
    form->tbGuncelle->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{edocuments::services::messages::NoConnection});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF"_s), 3);
}

// "Durum Listele" shows the current document's event rows in their order.
TEST_P(OutgoingList, TheEventRowsAreTheCurrentDocuments)
{
    addSent(1, 5, u"U-1"_s);
    addSent(2, 6, u"U-2"_s);
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1300, u"Başarılı"_s, 1);
    // A row of a lower key written later stands first; a waybill's of the
    // same key is not the invoice's.
    db().exec(u"INSERT INTO KAYITONAYEF (REFNO, FISNO, DOSYA, ONAYKOD) VALUES (0.5, 1, 'STKFIS', '900')"_s);
    edocuments::KayitOnayEFYaz(session(), edocuments::WaybillTable, 1200, u"İrsaliye"_s, 1);
    TfGiden *form = listed(edocuments::EFGidenAc(session()));
    ASSERT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"2"_s, u"1"_s}));
    form->qStkFis().setRecNo(2);
    QStringList shown;
    vexa::testing::ModalSteps steps;
    steps.then([&shown](QWidget &window) {
        const auto *view = window.findChild<QTableView *>();
        ASSERT_TRUE(view);
        const QAbstractItemModel *model = view->model();
        int code = -1;
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c) {
            headers << model->headerData(c, Qt::Horizontal).toString();
            if (headers.last() == u"Onay Kodu"_s)
                code = c;
        }
        window.close();
        ASSERT_GE(code, 0) << qPrintable(headers.join(u','));
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->data(model->index(r, code)).toString();
    });
    form->tbDurum->trigger();
    EXPECT_TRUE(steps.finished());
    EXPECT_EQ(shown, (QStringList{u"900"_s, u"1000"_s, u"1300"_s}));
}

// The e-invoice list's design asks the menu right; the e-waybill list has none.
TEST_P(OutgoingList, OnlyTheInvoiceListHasItsDesign)
{
    TfGiden *invoices = edocuments::EFGidenAc(session());
    ASSERT_TRUE(invoices->tbListeDizayn);
    invoices->tbListeDizayn->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Bu bölüm için yetkiniz yok"_s});
    TfGiden *waybills = edocuments::EIGidenAc(session());
    EXPECT_EQ(waybills->tbListeDizayn, nullptr);
    EXPECT_EQ(waybills->tbListele->text(), u"İrsaliye Listele"_s);
    EXPECT_EQ(waybills->windowTitle(), messages::WaybillListCaption);
    waybills->tbCikis->trigger();
    QApplication::processEvents();
    EXPECT_EQ(vexa::testing::shownWindow<TfGiden>(), invoices);
}

VEXA_INSTANTIATE_BACKENDS(OutgoingList);

} // namespace
