/*
 * Drives new account cards that another form leads to or that wait for one. In the first test a
 * form in a main-window tab is given an unknown account code, and the account card that opens must
 * store the kind that goes with the name of that form. In the second a card with an unknown
 * discount code does not save until the discount card, opened by the refused save, has stored the
 * code. Answers to message boxes are set before the action that raises them.
 */
#include "accounts/cardlinks/cardlinks.h"
#include "accounts/cardlinks/discountrates.h"
#include "core/settings/cardsettings.h"
#include "framework/definitions/definitioncards.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "shell/mainwindow/tfmenu.h"
#include "tests/accounts/accountcardtest.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::Tfcarikart2;

namespace {

/// Stands in for a form of a class that the definition-form dispatcher
/// names (the meetings, telephone notes, quotations, competitor stock cards
/// and tasks come with their subsystems): a form of that name with an
/// account code field on a page of a tab.
class StandInForm final : public QWidget
{
public:
    StandInForm(core::Session &session, const QString &name)
    {
        // The object name tells one hosted form from another. The cases below differ in this name
        // and in the typed code, so the expected kind has to follow from it.
        setObjectName(name);
        m_record.addField(QStringLiteral("KODU"), platform::FieldType::Text, 30);
        m_record.open();
        m_record.append();
        auto *tabs = new QTabWidget(this);
        auto *page = new QWidget;
        tabs->addTab(page, QStringLiteral("Genel"));
        m_code = new framework::TQVLDBComEdit5(session, page);
        m_code->link().bind(&m_record, QStringLiteral("KODU"));
        m_code->setCodeLookup({QStringLiteral("KART"), {}, QStringLiteral("KODU"), QStringLiteral("KODU")});
    }
    // The field goes before the record it is bound to.
    ~StandInForm() override { delete m_code; }

    /// Types `code` into the account field and leaves it.
    void typeAccount(const QString &code)
    {
        // The value goes straight into the bound record, without key or focus events, so the
        // field's exit handler has to be called by hand to start the check of the code.
        m_record.fieldByName(QStringLiteral("KODU")).setValue(code);
        m_code->OnExitXX();
    }

private:
    platform::MemoryDataset m_record;
    framework::TQVLDBComEdit5 *m_code;
};

/// The account cards with the framework's definition cards and the
/// discount-code cards, as the program registers them.
class AccountDefinitionCards : public vexa::testing::AccountCardTest
{
protected:
    void TearDown() override
    {
        // Discount cards still open, for instance after a failed assertion, are deleted before the
        // base class tears down what it set up.
        vexa::testing::deleteWindows<accounts::Tfkartisk>();
        AccountCardTest::TearDown();
    }

    void SetUp() override
    {
        AccountCardTest::SetUp();
        if (IsSkipped())
            return;
        framework::DefinitionCards().registerInto(session().registry());
        accounts::registerCardLinks(session().registry());
        for (const char *module : {"M_RAKIP_KART", "M_TDR_KART", "M_TNM_KARTISK"})
            grant(QLatin1String(module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    }

    /// The open account card among the main window's tabs, or nullptr.
    static Tfcarikart2 *cardTab(const shell::Tfmenu &window)
    {
        // The hosted forms are tabs too. The cast passes over them and gives the first account
        // card, so a card left from an earlier case would be mistaken for the new one.
        for (QMdiSubWindow *tab : window.mdiArea()->subWindowList()) {
            if (auto *card = dynamic_cast<Tfcarikart2 *>(tab->widget()))
                return card;
        }
        return nullptr;
    }

    QString storedKind(const QString &kodu)
    {
        return db().scalar(QStringLiteral("SELECT CKP FROM KART WHERE KODU = :KODU"), {{QStringLiteral("KODU"), kodu}})
            .toString();
    }
};

TEST_P(AccountDefinitionCards, AnAccountCreatedFromAHostedFormGetsTheKindOfThatForm)
{
    // T is also the kind expected for fistakip. The K expected for fsiparis and the P and R of the
    // others show that this setting must not decide the kind for every form.
    session().slot<core::CardSettings>().CkpgKod = QStringLiteral("T");
    const struct
    {
        const char *form;
        const char *code;
        const char *kind;
    } cases[] = {
        {"fgorusmeler2", "N01", "P"}, {"fIstakipTel", "N02", "P"}, {"fteklif", "N03", "P"}, {"fteklif_2", "N04", "P"},
        {"fstok_rakip", "N05", "R"},  {"fistakip", "N06", "T"},    {"fsiparis", "N07", "K"},
    };
    shell::Tfmenu window(session());
    window.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        QPointer<StandInForm> form = new StandInForm(session(), QLatin1String(c.form));
        framework::openChildWindow(form);
        ASSERT_FALSE(form->isWindow()) << "the form is a tab of the main window";
        messages.clear();
        messages.answer(Evet);
        run([&] { form->typeAccount(QLatin1String(c.code)); });

        Tfcarikart2 *card = cardTab(window);
        ASSERT_NE(card, nullptr) << qPrintable(messages.lastText());
        EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("KODU")).asString(), QLatin1String(c.code));
        set(*card, QStringLiteral("FIRMA"), QStringLiteral("Yeni Firma"));
        ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
        EXPECT_EQ(storedKind(QLatin1String(c.code)), QLatin1String(c.kind));

        messages.answer(Hayir);
        card->close();
        form->close();
        // The first pass carries out deletions already posted, processEvents may lead to more, and
        // the last pass carries those out. The old card must be gone before the next case looks
        // for its own.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(cardTab(window), nullptr);
    }
}

TEST_P(AccountDefinitionCards, AMissingDiscountCodeOfTheCardOpensItsCardOnANewRowOfIt)
{
    const auto card = openNew();
    ASSERT_NE(card, nullptr);
    set(*card, QStringLiteral("KODU"), QStringLiteral("K100"));
    set(*card, QStringLiteral("FIRMA"), QStringLiteral("Yeni Firma"));
    set(*card, QStringLiteral("BISKONTO"), QStringLiteral("BAYI5"));
    messages.answer(Evet);
    EXPECT_FALSE(run([&] { card->btnpostClick(); })) << "the card waits for its discount code";
    EXPECT_EQ(messages.lastText(), QStringLiteral("BAYI5\n\n Kod bulunamadı. Yeni Kayıt?"));
    EXPECT_EQ(cards(QStringLiteral("K100")), 0);

    QPointer<accounts::Tfkartisk> discount;
    // This test has no main window to hold tabs, so the discount card is looked up among the
    // application's top-level windows.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *form = dynamic_cast<accounts::Tfkartisk *>(window))
            discount = form;
    }
    ASSERT_NE(discount, nullptr) << "the discount-rate card opened";
    EXPECT_EQ(discount->dSet.state(), platform::Dataset::State::Insert);
    EXPECT_EQ(discount->dSet.fieldByName(QStringLiteral("BISKONTO")).asString(), QStringLiteral("BAYI5"));
    discount->dSet.fieldByName(QStringLiteral("ISKORAN")).setValue(5);
    ASSERT_TRUE(run([&] { discount->btnpostClick(); })) << qPrintable(messages.lastText());
    // The same account card is saved again after this, with its fields untouched. The discount row
    // stored above is what turns the refusal into a save.
    messages.answer(Hayir);
    discount->close();

    // With its code defined the card saves.
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(cards(QStringLiteral("K100")), 1);
}

VEXA_INSTANTIATE_BACKENDS(AccountDefinitionCards);

} // namespace
