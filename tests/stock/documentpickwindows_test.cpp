/*
 * Drives two windows that pick goods for a document, a delivery check and a product picker, on
 * each backend the suite is run with. The fixture puts three cards into the database and two
 * document lines into a dataset in memory: the check works on the lines, the picker on the cards.
 * Answers to questions are set before the click that raises them, and the texts taken afterwards
 * show which questions came. The picker is first built directly to look at its grouping, then
 * opened as a modal window, where a prepared step works it and a recording sink shows what reached
 * the document.
 */
#include "stock/lines/deliverycheckmessages.h"
#include "stock/lines/tfsiparis_teslimat.h"
#include "stock/lines/tfteklifstoksecim.h"

#include "core/messages/messageservice.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/stock/model/recordinglinesink.h"
#include "tests/support/modalsteps.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <functional>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

/// Two stock groups of cards and a document line of each of two cards.
class DocumentPickWindows : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this test the
        // inserts below would still run.
        if (IsSkipped())
            return;
        // VIDA of group B goes in first, so the order A, B expected of the picker cannot simply be
        // the order of insertion.
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SGRUP1, OK1, OK2) VALUES ('VIDA', 'Vida', 'ADET', 'B', 'X', '1'), "
                  "('SOMUN', 'Somun', 'KUTU', 'A', 'X', '1'), ('PUL', 'Pul', 'ADET', 'A', 'Y', '2')"_s);
        db().exec(u"INSERT INTO STOKBARKOD (STOKKOD, STBARKOD, BIRIM) VALUES ('VIDA', '869', 'ADET')"_s);
        // TUTARTL, STBARKOD and BIRIM exist but stay unset in both lines; only the key, the card
        // and the quantity are filled.
        for (const char *name : {"SIPHNO", "MIKTAR", "TUTARTL"})
            lines.addField(QLatin1String(name), platform::FieldType::Float);
        for (const char *name : {"STOKKOD", "STBARKOD", "BIRIM"})
            lines.addField(QLatin1String(name), platform::FieldType::Text, 30);
        lines.open();
        for (const auto &[key, code] : {std::pair{1.0, u"VIDA"_s}, std::pair{2.0, u"SOMUN"_s}}) {
            lines.append();
            lines.fieldByName(u"SIPHNO"_s).setValue(key);
            lines.fieldByName(u"STOKKOD"_s).setValue(code);
            lines.fieldByName(u"MIKTAR"_s).setValue(2);
            lines.post();
        }
    }

    platform::MemoryDataset lines;
};

// A scan and Enter in the quantity add to the line; any way out but
// "Tamam" asks first, and "Hayır" keeps the window; "Tamam" hands the list
// over.
TEST_P(DocumentPickWindows, TheDeliveryCheckAsksBeforeLeavingAndHandsItsListOverOnTamam)
{
    Tfsiparis_teslimat check(session(), lines, DeliveryCaller::Slip);
    EXPECT_EQ(check.windowTitle(), u"Ürün Teslim  Kontrol"_s);
    check.show();
    check.Edit1->setText(u"869"_s);
    check.Edit1KeyDown();
    // The barcode 869 belongs to VIDA, whose line was appended first, so the scan must land on
    // record 1.
    EXPECT_EQ(check.FdSet2().recNo(), 1);
    // VIDA's line asks for 2, so a quantity of 2 completes it in one step and ONAY turns to E.
    check.aCalcEdit2->setValue(2);
    Q_EMIT check.aCalcEdit2->returnPressed();
    EXPECT_EQ(check.FdSet2().fieldByName(u"ONAY"_s).asString(), u"E"_s);
    EXPECT_TRUE(check.Edit1->text().isEmpty());
    EXPECT_EQ(check.aCalcEdit2->value(), 1);
    EXPECT_EQ(check.cxGrid1->footerText(*check.cxGrid1->level(), 6), u"2"_s);

    // The answer has to be there before the click, because the question is asked and answered
    // within the call.
    messages.answer(core::mesajSonucu::Hayir);
    check.ToolButton4Click();
    EXPECT_TRUE(check.isVisible());
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::SureToLeave});

    // SOMUN is still short: going on is asked, then the list is handed over.
    messages.answer(core::mesajSonucu::Evet);
    check.ToolButton3Click();
    EXPECT_FALSE(check.isVisible());
    EXPECT_EQ(check.result(), QDialog::Accepted);
    // The list holds one text, so "Tamam" asks about the short line but not whether to leave.
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::IncompleteGoOn});
}

// The picker lists the cards grouped by SGRUP1, OK1 and OK2, one level
// within the other, collapsed; a quantity kept reads the list again and
// survives collapsing; "Çıkış" adds nothing, "Aktar" adds the quantities
// above 0.
TEST_P(DocumentPickWindows, ThePickerKeepsItsQuantitiesAndAddsThemOnlyOnAktar)
{
    {
        // The enclosing block destroys this picker before the modal runs further down open their
        // own.
        TfTeklifStokSecim picker(session(), PickSender::Order);
        EXPECT_EQ(picker.windowTitle(), u"Ürün Seçim Ekranı"_s);
        EXPECT_EQ(picker.lblKayit->text(), u"Kayıt Sayısı : 3"_s);
        framework::GridLevel &level = *picker.cxGrid1->level();
        QStringList grouping;
        for (int column : level.groupColumns()) {
            grouping << level.column(column).fieldName;
            EXPECT_FALSE(level.column(column).visible) << "a grouping column leaves the rows";
        }
        EXPECT_EQ(grouping, (QStringList{u"SGRUP1"_s, u"OK1"_s, u"OK2"_s}));
        EXPECT_EQ(picker.groupBox->findChild<QLabel *>()->text(), u"Stok Grubu › Özel Kod 1 › Özel Kod 2"_s)
            << "the box names the levels";
        EXPECT_FALSE(level.groupsExpanded());
        // Each group's texts with its subgroups', "B" holding VIDA alone.
        const std::function<QString(const std::vector<framework::GridLevel::Group> &)> tree =
            [&tree](const std::vector<framework::GridLevel::Group> &groups) {
                // The lambda calls itself, which is why it is held in a std::function and captured
                // by reference. A group without subgroups gives its bare text, others add theirs
                // in brackets: A with X over 1 and Y over 2 becomes "A(X(1) Y(2))".
                QStringList texts;
                for (const auto &group : groups)
                    texts << (group.subgroups.empty() ? group.text : group.text + u'(' + tree(group.subgroups) + u')');
                return texts.join(u' ');
            };
        EXPECT_EQ(tree(level.groups()), u"A(X(1) Y(2)) B(X(1))"_s);
        // The comparison works both ways: TMIKTAR must be editable and every other column must not
        // be.
        for (int i = 0; i < level.columnCount(); ++i)
            EXPECT_EQ(level.column(i).readOnly, level.column(i).fieldName != QLatin1String("TMIKTAR"))
                << qPrintable(level.column(i).fieldName);

        // Collapsed, the outer groups' headers alone; opened, every level's
        // header above its own rows.
        ASSERT_NE(picker.cxGrid1->view(level), nullptr);
        // The grid builds its view again as the groups open.
        const auto shownRows = [&picker, &level] {
            QTableView *view = picker.cxGrid1->view(level);
            QStringList rows;
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                // A header row has its text in column 0 and nothing in column 1, while a card's
                // row has its code in column 1, so an empty code tells the two apart.
                const QString header = view->model()->index(r, 0).data().toString();
                const QString code = view->model()->index(r, 1).data().toString();
                rows << (code.isEmpty() ? header : code);
            }
            return rows;
        };
        EXPECT_EQ(shownRows(), (QStringList{u"Stok Grubu: A"_s, u"Stok Grubu: B"_s}));
        picker.btnGrupAc->click();
        // Each level's header is indented by four more spaces than the one above it, and the group
        // columns run from SGRUP1 down to OK2.
        EXPECT_EQ(shownRows(), (QStringList{u"Stok Grubu: A"_s, u"    Özel Kod 1: X"_s, u"        Özel Kod 2: 1"_s,
                                            u"SOMUN"_s, u"    Özel Kod 1: Y"_s, u"        Özel Kod 2: 2"_s, u"PUL"_s,
                                            u"Stok Grubu: B"_s, u"    Özel Kod 1: X"_s, u"        Özel Kod 2: 1"_s,
                                            u"VIDA"_s}));
        picker.show();
        vexa::testing::saveScreenshot(picker, u"product-picker-groups"_s);
    }

    // Both buttons go through the same steps, so a difference in the recorded calls can only come
    // from the button given as a member pointer.
    const auto pickAndLeave = [this](QPushButton *TfTeklifStokSecim::*leave) {
        vexa::testing::RecordingLineSink sink(u"99"_s);
        vexa::testing::ModalSteps steps;
        // The step is queued before the picker opens, since the opening call below returns only
        // once the window has been left. The assertions that must stop sit in this lambda because
        // ASSERT needs a function returning void, and pickAndLeave returns the calls.
        steps.then([leave](QWidget &window) {
            auto *picker = dynamic_cast<TfTeklifStokSecim *>(&window);
            ASSERT_NE(picker, nullptr);
            picker->btnGrupAc->click();
            platform::Dataset &rows = picker->pick().list();
            ASSERT_TRUE(rows.locate(u"STOKKOD"_s, u"VIDA"_s));
            rows.edit();
            rows.fieldByName(u"TMIKTAR"_s).setValue(5);
            rows.post();
            QApplication::processEvents();
            picker->btnGrupKapat->click();
            // Reads the list again, after which the row is located anew rather than trusting the
            // cursor to have stayed on VIDA.
            picker->SorguAc();
            ASSERT_TRUE(rows.locate(u"STOKKOD"_s, u"VIDA"_s));
            EXPECT_EQ(rows.fieldByName(u"TMIKTAR"_s).asFloat(), 5);
            (picker->*leave)->click();
        });
        TeklifStokSecimAc(session(), PickSender::Order, sink, nullptr);
        return sink.calls;
    };
    EXPECT_TRUE(pickAndLeave(&TfTeklifStokSecim::btnCikis).isEmpty());
    // Only VIDA has a quantity, so the other two cards leave no call, and the total is worked out
    // once after the last line.
    EXPECT_EQ(pickAndLeave(&TfTeklifStokSecim::btnAktar),
              (QStringList{u"append VIDA"_s, u"MIKTAR=5"_s, u"BIRIM=ADET"_s, u"post"_s, u"total 99"_s}));
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(DocumentPickWindows);
