/*
 * Tests the product tree's editing window, from the popup items through the save to the lock
 * between two windows. The fixture registers the stock module, replaces the dialog service with
 * scripted answers and stores one group with one child. Answers have to be queued before the
 * action that asks for them. Edits stay in the window until the save, which is why the tests
 * compare both the shown captions and the table.
 */
#include "stock/stockmessages.h"
#include "stock/stockmodule.h"
#include "stock/tree/producttree.h"
#include "stock/tree/tfstokagac.h"

#include "core/registry/registry.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/forms/formclasses.h"
#include "tests/core/sessiontest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using stock::Tfstokagac;

namespace {

class ProductTreeWindow : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // Registration makes the form class known to the session's registry; `open` creates the
        // window by its class name and depends on it.
        stock::StockModule module;
        module.registerInto(session().registry());
        framework::setDialogService(&dialogs);
        db().exec(u"INSERT INTO STOKAGAC (UREFNO, USTUREFNO, SIRANO, STOKKOD, ACIKLAMA) VALUES "
                  "(10, 0, 10, NULL, 'Bağlantı'), (11, 10, 11, NULL, 'Vida')"_s);
    }

    void TearDown() override
    {
        // The service is a global pointer to this fixture's member, so it is cleared before the
        // member is destroyed. Otherwise the next user of dialogs would reach a dead object.
        framework::setDialogService(nullptr);
        SessionTest::TearDown();
    }

    // Creates the window as the program does, by name. The caller owns it, and destroying it ends
    // its hold on the tree. The result is null if the class is of another type.
    std::unique_ptr<Tfstokagac> open()
    {
        QWidget *form = session().registry().part<framework::FormClasses>().create(u"Tfstokagac"_s, session());
        return std::unique_ptr<Tfstokagac>(dynamic_cast<Tfstokagac *>(form));
    }

    // Lists the direct children only, from top to bottom, so a comparison checks their order as
    // well.
    static QStringList captions(const QTreeWidgetItem *parent)
    {
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }

    framework::ScriptedDialogs dialogs;
};

// Through the popup's items a group and pasted items go under the focused
// node, shown last among its children; the save asks, writes, and tells.
TEST_P(ProductTreeWindow, ThePopupsItemsEditTheTreeAndTheSaveWritesIt)
{
    const auto form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Ürün Ağacı"_s);
    EXPECT_FALSE(form->lblKilit->isVisibleTo(form.get()));
    // The argument tells whether the popup opens on a node: without one only a main group can be
    // added, with one a subgroup.
    form->ppMenuPopup(false);
    EXPECT_TRUE(form->AnaGrupEkle1->isVisible());
    EXPECT_FALSE(form->Sil1->isVisible());
    // Closing the popup shows every item again, so their shortcuts act.
    Q_EMIT form->ppMenu->aboutToHide();
    EXPECT_TRUE(form->Sil1->isVisible());
    form->ppMenuPopup(true);
    EXPECT_FALSE(form->AnaGrupEkle1->isVisible());
    EXPECT_TRUE(form->AltGrupEkle1->isVisible());

    form->focusNode(10);
    dialogs.answerInput(u"Somun"_s);
    form->AltGrupEkle1Click();
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs()[0].caption, u"Başlık Ekleme"_s);
    QTreeWidgetItem *group = form->cxStokAgac->topLevelItem(0);
    EXPECT_EQ(captions(group), (QStringList{u"Vida"_s, u"Somun"_s}));

    form->focusNode(10);
    QApplication::clipboard()->setText(u"ignored"_s);
    // The blank line between the two names must not become a node: three lines give two children.
    // The clipboard holds another text to show that the dialog's answer is what counts.
    dialogs.answerInput(u"V1\n\nV2"_s);
    form->Kopyalanan1Click();
    EXPECT_EQ(dialogs.inputs()[1].caption, u"Alt Cihazlar"_s);
    // The group is fetched again so that the check does not rely on the earlier item surviving the
    // edit.
    group = form->cxStokAgac->topLevelItem(0);
    EXPECT_EQ(captions(group), (QStringList{u"Vida"_s, u"Somun"_s, u"V1"_s, u"V2"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKAGAC"_s), 2) << "nothing is written before the save";

    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    form->Button_OKClick();
    EXPECT_EQ(messages.takeTexts(), (QStringList{stock::messages::TreeSaveQuestion, stock::messages::TreeSaved}));
    // Four children are stored: "Vida" from the fixture and the added "Somun", "V1" and "V2".
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKAGAC WHERE USTUREFNO = 10"_s), 4);
}

// A second window shows the tree read-only and names who edits it; once
// the first has closed, the next one edits.
TEST_P(ProductTreeWindow, ASecondWindowShowsTheTreeReadOnlyNamingTheHolder)
{
    auto first = open();
    ASSERT_NE(first, nullptr);
    messages.clear();
    const auto second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->tree().editable());
    EXPECT_TRUE(second->lblKilit->isVisibleTo(second.get()));
    EXPECT_TRUE(second->lblKilit->text().endsWith(u"Kullanıcı kodu: 7"_s)) << qPrintable(second->lblKilit->text());
    EXPECT_FALSE(second->Button_OK->isEnabled());
    for (QAction *change : {second->AnaGrupEkle1, second->AltGrupEkle1, second->Kopyalanan1, second->Sil1})
        EXPECT_FALSE(change->isEnabled()) << qPrintable(change->text());
    EXPECT_EQ(second->cxStokAgac->topLevelItemCount(), 1) << "the tree is still shown";
    // Destroying the first window releases the tree. The second is still open at this point, so a
    // read-only window must not block the third.
    first.reset();
    const auto third = open();
    EXPECT_TRUE(third->tree().editable());
    EXPECT_TRUE(third->Button_OK->isEnabled());
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(ProductTreeWindow);
