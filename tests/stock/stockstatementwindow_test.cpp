#include "stock/movements/stockmovement.h"
#include "stock/prices/fifofunction.h"
#include "stock/statement/statementpages.h"
#include "stock/statement/stockstatement.h"
#include "stock/statement/tfstex1s.h"
#include "stock/status/tfstokbilgi.h"

#include "core/openers/formopeners.h"
#include "framework/progress/progress.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/db/civiltime.h"
#include "platform/report/band.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "tests/stock/model/movementlines.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

/// Cards VIDA and SOMUN, each bought and sold in depot MERKEZ in 2024 after
/// an opening bought in 2023; the account C1.
class StockStatementWindow : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI) VALUES ('VIDA', 'Vida', 'M'), ('SOMUN', 'Somun', 'M')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Birinci Ltd')"_s);
        for (const char *code : {"VIDA", "SOMUN"}) {
            line(code, "G", 10, 100, QDate(2023, 12, 1));
            line(code, "G", 10, 300, QDate(2024, 2, 1));
            line(code, "C", 4, 400, QDate(2024, 2, 2));
        }
    }

    void addSqlFunctions(core::SqlFunctions &functions) override
    {
        StockWindowTest::addSqlFunctions(functions);
        functions.add(fifoFunction());
    }

    void line(const char *code, const char *gc, double quantity, double amount, const QDate &day)
    {
        StockMovement &m = m_movements.add(code, gc, quantity, amount, platform::civilDateTime(day));
        m.KODU = u"C1"_s;
        m.ACIKLAMA = u"Satır %1"_s.arg(m.REFNO);
        m_movements.write(db());
    }

    QString pagesText(StatementOptions o, platform::report::PageModel *pages = nullptr)
    {
        o.from = QDate(2024, 1, 1);
        o.to = QDate(2024, 12, 31);
        o.currency = u"TL"_s;
        framework::Progress progress;
        platform::report::PageModel model = statementPages(runStockStatement(session(), o, progress), 2, 2);
        const QString text = platform::report::pageModelText(model);
        if (pages)
            *pages = std::move(model);
        return text;
    }

    vexa::testing::MovementLines m_movements;
};

// The three layouts: a landscape page per stock under the title and the
// dates, the stock's place and its "Devir", the rows with their running
// balance and the footer's count and sums; the financial ones add the
// amounts, the cost and "Bakiye Tutar", the average one its "Birim".
TEST_P(StockStatementWindow, TheLayoutsPrintAPagePerStock)
{
    platform::report::PageModel pages;
    const QString plain = pagesText({}, &pages);
    EXPECT_EQ(pages.pageCount(), 2);
    EXPECT_TRUE(pages.setup.landscape);
    // Each stock's rows are shaded alternately from its first: one of two.
    for (const platform::report::Page &page : pages.pages) {
        ASSERT_EQ(page.fills.size(), 1u);
        EXPECT_EQ(page.fills[0].color, platform::report::LightRowShade);
    }
    for (const char *expected : {"Stok Ekstre Listesi (TL)", "01.01.2024 - 31.12.2024", "Depo Kod : MERKEZ",
                                 "Stok Kodu / Stok Adı : SOMUN / Somun", "Stok Kodu / Stok Adı : VIDA / Vida", "Devir",
                                 "Gir. Miktar", "Çık. Miktar", "Bakiye", "C.H. Kodu", "Birinci Ltd", "Listelenen Kayıt : 2",
                                 "10,00", "20,00", "16,00", "Satır 2"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(expected))) << expected;
    for (const char *absent : {"Gir. Tutar", "Bakiye Tutar"})
        EXPECT_FALSE(plain.contains(QString::fromUtf8(absent))) << absent;

    // Opening 10 at 10, then 10 at 30: the average up to the exit is 20.
    const QString average = pagesText({.financial = true});
    for (const char *expected : {"Finansal Stok Ekstresi(TL)", "Gir. Tutar", "Çık. Tutar", "Birim", "Maliyet",
                                 "Bakiye Tutar", "100,00", "300,00", "400,00", "80,00", "320,00"})
        EXPECT_TRUE(average.contains(QString::fromUtf8(expected))) << expected;

    // By FIFO the exit takes 4 of the opening's 10 at 10; no unit cost.
    const QString fifo = pagesText({.financial = true, .costing = StatementCosting::Fifo});
    for (const char *expected : {"Finansal Stok Ekstresi(TL)", "Maliyet", "Bakiye Tutar", "40,00", "360,00"})
        EXPECT_TRUE(fifo.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(fifo.contains(u"Birim"_s));
}

// From the status window's "&Finansal Ekstre": the card on both ends of the
// range, the account on the button, which copies it; this year's dates and
// the local currency; "Liste" (Enter) previews the statement. The plain
// statement from the menu hides the costing and, without an account, the
// button.
TEST_P(StockStatementWindow, OpensFromTheStatusWindowAndPreviews)
{
    Tfstokbilgi *status = stokbilgiAc(session(), {.cStokKod = u"VIDA"_s, .cCagiran = QString(), .cCariKod = u"C1"_s});
    ASSERT_NE(status, nullptr);
    status->btnFinansalEkstreClick();
    Tfstex1s *form = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<Tfstex1s *>(w))
            form = f;
    ASSERT_NE(form, nullptr);
    const framework::ConditionPage &page = form->conditionPage();
    EXPECT_EQ(form->windowTitle(), u"Stok Ekstre (Finansal)"_s);
    EXPECT_EQ(page.text(u"Edit1"_s), u"VIDA"_s);
    EXPECT_EQ(page.text(u"Edit2"_s), u"VIDA"_s);
    EXPECT_EQ(page.text(u"Edit5"_s), u"TL"_s);
    EXPECT_EQ(page.date(u"aDateEdit1"_s), QDate(2024, 1, 1));
    EXPECT_EQ(page.date(u"aDateEdit2"_s), QDate(2024, 12, 31));
    EXPECT_TRUE(page.control<QWidget>(u"rdg1"_s).isVisibleTo(form));
    EXPECT_EQ(page.index(u"rdg1"_s), 0);
    ASSERT_TRUE(form->cxButton1->isVisibleTo(form));
    EXPECT_EQ(form->cxButton1->text(), u"C1"_s);
    form->cxButton1->click();
    EXPECT_EQ(form->options().account, u"C1"_s);
    EXPECT_TRUE(form->options().financial);
    vexa::testing::saveScreenshot(*form, u"stex1s"_s);

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&page.control<QWidget>(u"Edit5"_s), &enter);
    framework::ReportPreview *preview = vexa::testing::shownWindow<framework::ReportPreview>();
    ASSERT_NE(preview, nullptr) << "Enter previews the statement";
    EXPECT_EQ(preview->windowTitle(), u"Finansal Stok Ekstresi(TL)"_s);
    EXPECT_EQ(preview->pages().pageCount(), 1);
    ASSERT_NE(form->statement(), nullptr);
    EXPECT_EQ(form->statement()->rows().size(), 2u);
    vexa::testing::saveScreenshot(*preview, u"stex1s-preview"_s);
    preview->close();
    EXPECT_TRUE(messages.takeTexts().isEmpty());

    // A statement with no row says so and keeps the one shown.
    page.setText(u"Edit1"_s, u"YOK"_s);
    page.setText(u"Edit2"_s, u"YOK"_s);
    form->button(u"ToolButton3"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Şartlara uygun kayıt bulunamadı"_s});
    EXPECT_EQ(vexa::testing::shownWindow<framework::ReportPreview>(), nullptr);
    EXPECT_EQ(form->statement()->rows().size(), 2u);

    session().registry().part<core::FormOpeners>().open(u"stex1sAc"_s, {.session = session()});
    Tfstex1s *plain = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<Tfstex1s *>(w); f && f != form)
            plain = f;
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->windowTitle(), u"Stok Ekstre"_s);
    EXPECT_FALSE(plain->conditionPage().control<QWidget>(u"rdg1"_s).isVisibleTo(plain));
    EXPECT_FALSE(plain->cxButton1->isVisibleTo(plain));
    EXPECT_EQ(plain->conditionPage().text(u"Edit1"_s), QString());
    EXPECT_FALSE(plain->options().financial);
}

VEXA_INSTANTIATE_BACKENDS(StockStatementWindow);

} // namespace
