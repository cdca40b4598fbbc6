// The portfolio lists and item cards as a user drives them, offscreen, on
// both backends: a voucher window's list marks, sums and hands over its
// items and says so when the voucher has gone; the menu's list opens the
// card of an item, which shows its movements or that the item is gone.

#include "treasury/cheques/portfoliopicklist.h"
#include "treasury/cheques/portfoliovoucher.h"
#include "treasury/cheques/tfcekkart.h"
#include "treasury/cheques/tfcekmkart.h"
#include "treasury/treasurymodule.h"

#include "core/openers/formopeners.h"
#include "framework/grid/datagrid.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

using namespace vexa;
using namespace vexa::treasury;
using namespace Qt::StringLiterals;

namespace {

const QDate ListDate(2024, 3, 5);

/// A voucher window of kind "53" holding item 3, keeping what it is handed.
class VoucherWindow final : public QWidget, public PortfolioPickTarget
{
public:
    explicit VoucherWindow(PortfolioFamily family)
        : m_family(family)
    {
    }

    PortfolioPickRequest pickRequest() const override
    {
        return {.family = m_family, .kind = u"53"_s, .account = {}, .bank = u"B1"_s, .date = ListDate, .items = {3}};
    }
    void appendPicked(const QList<PortfolioLine> &picked) override { lines << picked; }

    QList<PortfolioLine> lines;

private:
    PortfolioFamily m_family;
};

class PortfolioListForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        TreasuryModule().registerInto(session().registry());
        for (const QString &module : {u"M_CEK_KART"_s, u"M_SEN_KART"_s})
            grant(module, {});
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('K', 'Kaya Ticaret')"_s);
        // Three items entered by K: 100 due in 10 days, 300 in 30, and 3.
        for (const char *table : {"CEKB", "SENB"})
            db().exec(u"INSERT INTO "_s + QLatin1String(table)
                          + u" (BOREFNO, ISLEMTUR, TARIH, KODU) VALUES (10, '51', :T, 'K')"_s,
                      {{u"T"_s, platform::civilDateTime(ListDate)}});
        const struct { int erefno; double amount; int days; } items[] = {{1, 100, 10}, {2, 300, 30}, {3, 50, 5}};
        for (const auto &i : items) {
            for (const char *table : {"CEKM", "SENM"})
                db().exec(u"INSERT INTO "_s + QLatin1String(table)
                              + u" (EREFNO, FIRCEK, TUTAR, TUTARTL, VADE, CEKNO) VALUES (:E, 'H', :T, :T, :V, :N)"_s,
                          {{u"E"_s, i.erefno},
                           {u"T"_s, i.amount},
                           {u"V"_s, platform::civilDateTime(ListDate.addDays(i.days))},
                           {u"N"_s, u"No %1"_s.arg(i.erefno)}});
            for (const char *table : {"CEKH", "SENH"})
                db().exec(u"INSERT INTO "_s + QLatin1String(table)
                              + u" (EHREFNO, EREFNO, BOREFNO, DURUM) VALUES (:E, :E, 10, 'PO')"_s,
                          {{u"E"_s, i.erefno}});
        }
        db().exec(u"UPDATE SENM SET KEFILADI = 'Kefil Ali', KEFILTEL = '555' WHERE EREFNO = 2"_s);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfcekkart, Tfcekmkart, VoucherWindow>();
        SessionTest::TearDown();
    }

    static QTableView *view(Tfcekkart &list) { return list.cxGrid1->findChild<QTableView *>(); }

    /// Enter on row `erefno` of the list.
    static void enter(Tfcekkart &list, double erefno)
    {
        ASSERT_TRUE(list.rows().locate(u"EREFNO"_s, erefno));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view(list), &key);
    }

    static QString caption(QToolBar *bar, QAction *action)
    {
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        return button ? button->text() : action->text();
    }

    Tfcekkart *openFor(PortfolioFamily family, QObject *voucher)
    {
        const PortfolioListOpening opening{.cGelYer = u"S"_s, .dBordroTar = {}, .SenderForm = voucher};
        return family == PortfolioFamily::Cheque ? cekkartAc(session(), opening) : senkartAc(session(), opening);
    }
};

TEST_P(PortfolioListForm, AVoucherPicksItsMarkedItemsWhileItIsOpenAndNothingOnceItHasClosed)
{
    for (const PortfolioFamily family : {PortfolioFamily::Cheque, PortfolioFamily::Note}) {
        auto *voucher = new VoucherWindow(family);
        QPointer<Tfcekkart> list = openFor(family, voucher);
        ASSERT_TRUE(list);
        EXPECT_EQ(caption(list->ToolBar1, list->btnAktar), u"     &Aktar     "_s);
        EXPECT_EQ(list->rows().recordCount(), 3);
        enter(*list, 3); // on the voucher already
        for (const double erefno : {1.0, 2.0})
            enter(*list, erefno);
        EXPECT_EQ((QStringList{list->lblAdet->text(), list->lblGun->text(), list->lblOrtVade->text(), list->lblTutar->text()}),
                  (QStringList{u"2"_s, u"25"_s, ListDate.addDays(25).toString(u"dd/MM/yy"_s), u"400"_s}));
        QApplication::processEvents();
        vexa::testing::saveScreenshot(*list, family == PortfolioFamily::Cheque ? u"cekkart_secim"_s : u"senkart_secim"_s);

        list->btnAktar->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(list) << "the list closes once it has handed its items over";
        ASSERT_EQ(voucher->lines.size(), 2);
        EXPECT_EQ(voucher->lines.at(1).EREFNO, 2);
        EXPECT_EQ(voucher->lines.at(1).CEKNO, u"No 2"_s);
        EXPECT_EQ(voucher->lines.at(1).KEFILADI, family == PortfolioFamily::Note ? u"Kefil Ali"_s : QString());

        // The voucher closes while its list stays open.
        list = openFor(family, voucher);
        ASSERT_TRUE(list);
        enter(*list, 1);
        delete voucher;
        messages.clear();
        list->btnAktar->trigger();
        QApplication::processEvents();
        EXPECT_EQ(messages.takeTexts(), QStringList{family == PortfolioFamily::Cheque ? u"Çek giriş ekranı kapatılmış"_s
                                                                                      : u"Senet giriş ekranı kapatılmış"_s});
        EXPECT_TRUE(list) << "nothing handed over: the list stays";
        delete list.data();
    }
}

TEST_P(PortfolioListForm, TheMenusListOpensTheCardOfAnItemWhichShowsItsMovementsOrThatItIsGone)
{
    db().exec(u"INSERT INTO CEKB (BOREFNO, ISLEMTUR, TARIH, BKODU) VALUES (11, '53', :T, 'B1')"_s,
              {{u"T"_s, platform::civilDateTime(ListDate.addDays(1))}});
    db().exec(u"INSERT INTO CEKH (EHREFNO, EREFNO, BOREFNO, DURUM) VALUES (20, 2, 11, 'TK')"_s);
    session().registry().part<core::FormOpeners>().open(u"cekkartAc"_s,
                                                       {.session = session(), .extras = {{u"cGelYer"_s, u"T"_s}}});
    Tfcekkart *list = vexa::testing::shownWindow<Tfcekkart>();
    ASSERT_TRUE(list);
    EXPECT_EQ(caption(list->ToolBar1, list->btnAktar), u"   &Detay   "_s);
    EXPECT_EQ(list->rows().recordCount(), 3);
    ASSERT_TRUE(list->rows().locate(u"EREFNO"_s, 2.0));
    EXPECT_EQ(list->rows().fieldByName(u"CEKDURUM"_s).asString(), u"Banka tahsile ver."_s);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*list, u"cekkart_menu"_s);

    enter(*list, 2);
    QApplication::processEvents();
    EXPECT_EQ(list->rows().fieldByName(u"OKUNDU"_s).asString(), u" "_s) << "the menu's list marks nothing";
    Tfcekmkart *card = vexa::testing::shownWindow<Tfcekmkart>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->windowTitle(), u"Çek Kart"_s);
    EXPECT_EQ(card->field(u"CEKNO"_s)->text(), u"No 2"_s);
    EXPECT_TRUE(card->field(u"TUTAR"_s)->isReadOnly());
    QStringList moves;
    for (card->movements().first(); !card->movements().eof(); card->movements().next())
        moves << card->movements().fieldByName(u"CEKDURUM"_s).asString();
    EXPECT_EQ(moves, (QStringList{u"Portföye girdi"_s, u"Banka tahsile ver."_s}));
    vexa::testing::saveScreenshot(*card, u"cekmkart"_s);
    delete card;

    // The item's voucher was deleted meanwhile.
    db().exec(u"DELETE FROM CEKH WHERE EREFNO = 1"_s);
    db().exec(u"DELETE FROM CEKM WHERE EREFNO = 1"_s);
    messages.clear();
    enter(*list, 1);
    QApplication::processEvents();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Kayıt bulunamadı"_s});
    QPointer<Tfcekmkart> gone = vexa::testing::shownWindow<Tfcekmkart>();
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->field(u"EREFNO"_s)->text().isEmpty());
    EXPECT_TRUE(gone->movements().isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(PortfolioListForm);

} // namespace
