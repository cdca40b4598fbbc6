/*
 * Drives the product tree dialog against real STOK and STOKAGAC tables, both as a form built by
 * the test and as the modal lookup started by the launcher. The fixture defines the tables and
 * three stock cards; a test adds its tree rows before the form is created, then steers it through
 * the search box, the current record, clicks and keys. The modal case relies on a callback queued
 * on the event loop, and that callback has to close the window for the launcher to return.
 */
#include "stock/producttreelookup.h"
#include "stock/stockmessages.h"
#include "stock/stockmodule.h"

#include "core/registry/registry.h"
#include "framework/grid/datatree.h"
#include "framework/grid/recordtree.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookupexitrules.h"
#include "platform/data/querydataset.h"
#include "tests/core/dictionarytest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using stock::Tfu4liststokagac;

namespace {

/// The stock cards STOK and the product tree STOKAGAC, fixtures of the
/// stock subsystem's tables.
class ProductTree : public vexa::testing::DictionaryTest
{
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this check the
        // table definitions would still run for a skipped test.
        if (IsSkipped())
            return;
        defineTable(QStringLiteral("STOK"),
                    {{QStringLiteral("STOKKOD"), QLatin1Char('V'), 30}, {QStringLiteral("CINSI"), QLatin1Char('V'), 60}},
                    {QStringLiteral("STOKKOD")});
        defineTable(QStringLiteral("STOKAGAC"),
                    {{QStringLiteral("UREFNO"), QLatin1Char('I')},
                     {QStringLiteral("USTUREFNO"), QLatin1Char('I')},
                     {QStringLiteral("SIRANO"), QLatin1Char('I')},
                     {QStringLiteral("ACIKLAMA"), QLatin1Char('V'), 60},
                     {QStringLiteral("STOKKOD"), QLatin1Char('V'), 30}},
                    {QStringLiteral("UREFNO")});
        // "İST3" begins with the dotted capital İ, which is outside Latin-1, so the codes are
        // decoded as UTF-8. It is the card that the Turkish case search has to find.
        for (const auto &[kod, cinsi] : {std::pair{"ST1", "Vida M4"}, {"ST2", "Somun M4"}, {"İST3", "Pul"}})
            db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI) VALUES (:K, :C)"),
                      {{QStringLiteral("K"), QString::fromUtf8(kod)}, {QStringLiteral("C"), QString::fromUtf8(cinsi)}});
    }

    // Inserts one tree row. USTUREFNO names the parent's UREFNO, and the groups use 0 to stand at
    // the top level. An empty `stokkod` is bound as NULL, not as an empty text, which makes the
    // row a group without a product.
    void node(int urefno, int usturefno, int sirano, const QString &aciklama, const QString &stokkod = QString())
    {
        db().exec(QStringLiteral("INSERT INTO STOKAGAC (UREFNO, USTUREFNO, SIRANO, ACIKLAMA, STOKKOD) "
                                 "VALUES (:U, :UST, :S, :A, :K)"),
                  {{QStringLiteral("U"), urefno},
                   {QStringLiteral("UST"), usturefno},
                   {QStringLiteral("S"), sirano},
                   {QStringLiteral("A"), aciklama},
                   {QStringLiteral("K"), stokkod.isEmpty() ? QVariant() : QVariant(stokkod)}});
    }

    /// Two groups: "Bağlantı" holding the screws and nuts and "Diğer"
    /// holding the washer, in SIRANO order.
    void groupsOfProducts()
    {
        node(10, 0, 1, QStringLiteral("Bağlantı"));
        // "Vida" is inserted before "Somun" and has the lower UREFNO but the higher SIRANO (3
        // against 2), so a tree sorted by key or by insertion would show the two the wrong way
        // round.
        node(11, 10, 3, QStringLiteral("Vida"), QStringLiteral("ST1"));
        node(12, 10, 2, QStringLiteral("Somun"), QStringLiteral("ST2"));
        node(20, 0, 4, QStringLiteral("Diğer"));
        node(21, 20, 5, QStringLiteral("Pul"), QStringLiteral("İST3"));
    }

    /// Runs the lookup of "XSTOKAGAC" through the launcher and `whileOpen`
    /// on its window once it is up; a window still open after five seconds
    /// is closed, failing the test.
    framework::LookupResult launch(const std::function<void(Tfu4liststokagac &)> &whileOpen)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the product tree was still open";
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        });
        guard.start(5000);
        // The callback is queued before the launcher blocks and runs inside the dialog's own event
        // loop. Capturing by reference works because `launch` has not returned by then. The ASSERT
        // leaves only the lambda, not the test.
        QTimer::singleShot(0, qApp, [&] {
            auto *form = dynamic_cast<Tfu4liststokagac *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr) << "no product tree open";
            whileOpen(*form);
        });
        framework::LookupRequest request;
        request.table = QStringLiteral("XSTOKAGAC");
        request.keyField = QStringLiteral("STOKKOD");
        return framework::ListedenSecConn(session(), request, db());
    }

    // Makes the node with this ACIKLAMA current, going through the query's record numbers, which
    // start at 1. A text that is not found leaves the current node as it was, and with duplicates
    // the last one wins, so tests should use distinct texts.
    static void selectNode(Tfu4liststokagac &form, const QString &aciklama)
    {
        const platform::QueryDataset &rows = form.qry();
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
            if (rows.valueAt(recNo, rows.fieldByName(QStringLiteral("ACIKLAMA")).index()).toString() == aciklama)
                form.cxStokAgac->setCurrentRecord(recNo);
        }
    }
};

TEST_P(ProductTree, ShowsTheNodesWithTheirStocksKind)
{
    groupsOfProducts();
    Tfu4liststokagac form(session(), db());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ürün Ağacı"));
    framework::DataTree &tree = *form.cxStokAgac;
    EXPECT_TRUE(tree.isHeaderHidden());
    ASSERT_EQ(tree.columnCount(), 3);
    EXPECT_TRUE(tree.isColumnHidden(2)) << "UREFNO";
    EXPECT_EQ(tree.model()->rowCount(), 2);
    const QModelIndex group = tree.model()->index(0, 0);
    EXPECT_EQ(group.data().toString(), QStringLiteral("Bağlantı"));
    EXPECT_EQ(tree.model()->index(0, 0, group).data().toString(), QStringLiteral("Somun")) << "in SIRANO order";
    // The second column is the card's CINSI, reached through the node's STOKKOD: "Somun" carries
    // ST2, whose card is "Somun M4".
    EXPECT_EQ(tree.model()->index(0, 1, group).data().toString(), QStringLiteral("Somun M4"));

    form.resize(600, 400);
    form.show();
    // The column widths are read only once the window is really on screen, since a form not yet
    // shown need not have its final layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(tree.columnWidth(0), 300);
    // The first column's fixed 300 is part of the 330 taken off. The expectation uses the tree's
    // own width, so it does not depend on the margins around the tree.
    EXPECT_EQ(tree.columnWidth(1), tree.width() - 330);
    form.resize(700, 400);
    QApplication::processEvents();
    EXPECT_EQ(tree.columnWidth(1), tree.width() - 330) << "the kind takes the rest after a resize";

    // Typing locates the stock code by Turkish case.
    form.aramatext->setText(QStringLiteral("ist"));
    // In Turkish, "ist" in capitals is "İST" and matches İST3; the ordinary rule would give "IST"
    // and find nothing.
    EXPECT_EQ(form.currentStockCode(), QStringLiteral("İST3"));
    EXPECT_EQ(form.cxStokAgac->currentIndex().data().toString(), QStringLiteral("Pul"));
    // The new text replaces the old search and moves from the "Diğer" group to a node under
    // "Bağlantı".
    form.aramatext->setText(QStringLiteral("st2"));
    EXPECT_EQ(form.currentStockCode(), QStringLiteral("ST2"));
}

TEST_P(ProductTree, OnlyANodeWithAStockCodeCanBeConfirmed)
{
    groupsOfProducts();
    Tfu4liststokagac form(session(), db());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The children must be expanded before clicking: a node under a collapsed parent has no
    // visible rectangle, so there would be no cell to aim at.
    form.cxStokAgac->expandAll();

    selectNode(form, QStringLiteral("Bağlantı"));
    form.BitBtn3->click();
    EXPECT_EQ(messages.lastText(), stock::messages::ChooseProduct);
    EXPECT_TRUE(form.isVisible()) << "Tamam on a group stays open";

    messages.clear();
    // Clicks on the current node, working out its cell anew at each call because the selection
    // changes in between. The events go to the viewport, whose coordinates `visualRect` uses.
    const auto doubleClick = [&] {
        const QRect cell = form.cxStokAgac->visualRect(form.cxStokAgac->currentIndex());
        QTest::mouseClick(form.cxStokAgac->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(form.cxStokAgac->viewport(), Qt::LeftButton, {}, cell.center());
    };
    doubleClick();
    EXPECT_TRUE(messages.shown().isEmpty()) << "a double click on a group stays open silently";
    EXPECT_TRUE(form.isVisible());

    selectNode(form, QStringLiteral("Vida"));
    doubleClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The chosen code can still be read after the form has closed.
    EXPECT_EQ(form.currentStockCode(), QStringLiteral("ST1"));
}

TEST_P(ProductTree, TheModulesLookupReturnsTheStockCodeAndNothingOnEscape)
{
    groupsOfProducts();
    stock::StockModule module;
    // The module has to be registered before `launch`, which names the lookup only as "XSTOKAGAC".
    module.registerInto(session().registry());

    EXPECT_EQ(launch([](Tfu4liststokagac &form) {
                  QTest::keyClicks(form.aramatext, QStringLiteral("ST2"));
                  QTest::keyClick(form.aramatext, Qt::Key_Return);
              }),
              QStringList({"ST2"}));
    // The same code is typed as before, so a node is located when Escape is pressed; the result
    // must still be no value at all, which differs from an empty list.
    EXPECT_EQ(launch([](Tfu4liststokagac &form) {
                  QTest::keyClicks(form.aramatext, QStringLiteral("ST2"));
                  QTest::keyClick(form.aramatext, Qt::Key_Escape);
              }),
              std::nullopt)
        << "the caller keeps its value";
    EXPECT_EQ(launch([this](Tfu4liststokagac &form) {
                  selectNode(form, QStringLiteral("Diğer"));
                  form.BitBtn3->click();
                  EXPECT_TRUE(form.isVisible());
                  // After the refused "Tamam" the callback closes the window itself; otherwise it
                  // would stay open until the guard timer fails the test.
                  form.BitBtn4->click();
              }),
              std::nullopt);
    EXPECT_EQ(messages.lastText(), stock::messages::ChooseProduct);

    // A code typed without opening the tree is counted by this source: it points at the card table
    // STOK, not at the lookup's name or the tree table.
    const framework::ExitCountSource *source =
        session().registry().part<framework::LookupExitRules>().countSource(QStringLiteral("XSTOKAGAC"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->table, QStringLiteral("STOK"));
    EXPECT_EQ(source->key, QStringLiteral("STOKKOD"));
    EXPECT_FALSE(source->useFilter);
}

// Nodes 1, 3 and 2 are each other's parents in a ring (1 under 3, 3 under 2, 2 under 1) and node 4
// is its own parent. None has the parent 0, so a walk starting at the top level would reach none
// of them, and one following parents upwards would not end.
TEST_P(ProductTree, NodesWhoseParentsRunInALoopStillShow)
{
    node(1, 3, 1, QStringLiteral("A"));
    node(2, 1, 2, QStringLiteral("B"));
    node(3, 2, 3, QStringLiteral("C"), QStringLiteral("ST1"));
    node(4, 4, 4, QStringLiteral("D"), QStringLiteral("ST2"));
    Tfu4liststokagac form(session(), db());
    form.cxStokAgac->expandAll();
    // Each node appears exactly once. UREFNO and SIRANO are equal in these rows, so the expected
    // order is simply 1 to 4.
    EXPECT_EQ(form.cxStokAgac->shape().inOrder(), (std::vector<int>{1, 2, 3, 4}));
    form.aramatext->setText(QStringLiteral("ST1"));
    EXPECT_EQ(form.cxStokAgac->currentIndex().data().toString(), QStringLiteral("C"));
}

VEXA_INSTANTIATE_BACKENDS(ProductTree);

} // namespace
