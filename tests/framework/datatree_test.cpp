/*
 * Checks how flat rows with a key and a parent column become a tree, and how a widget shows that
 * tree. TreeRows fills an in-memory dataset and writes the RecordTree built from it as a short
 * string, which lets a table of cases compare whole trees at once. The widget tests hand the same
 * kind of rows to a DataTree and then move either the dataset or the focused node, expecting the
 * other to follow. Records go by their 1-based number, with 0 for the top or for no record.
 */
#include "framework/grid/datatree.h"
#include "framework/grid/recordtree.h"
#include "platform/data/memorydataset.h"
#include "tests/support/qtprinters.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexa;
using framework::DataTree;
using framework::RecordTree;
using platform::FieldType;

namespace {

/// Rows of KOD (key), UST (parent) and ADI.
class TreeRows
{
public:
    explicit TreeRows(FieldType keyType = FieldType::Text)
    {
        // The order of these three calls fixes the field indexes 0, 1 and 2 that the helpers below
        // rely on.
        rows.addField(QStringLiteral("KOD"), keyType, 20);
        rows.addField(QStringLiteral("UST"), keyType, 20);
        rows.addField(QStringLiteral("ADI"), FieldType::Text, 40);
        rows.open();
    }

    void add(const QVariant &key, const QVariant &parent, const QString &name = QString())
    {
        rows.append();
        rows.field(0).setValue(key);
        rows.field(1).setValue(parent);
        rows.field(2).setValue(name.isEmpty() ? key.toString() : name);
        rows.post();
    }

    /// The tree written as "A(B,C(D)),E" by the rows' keys.
    QString shape() const
    {
        const RecordTree tree = RecordTree::build(rows, QStringLiteral("KOD"), QStringLiteral("UST"));
        return write(tree, 0);
    }

    platform::MemoryDataset rows;

private:
    // Starts at 0, whose children are the roots, and calls itself for a child that has children,
    // so its recursion is as deep as the tree. The 200000-level test therefore checks the
    // RecordTree directly instead of using shape().
    QString write(const RecordTree &tree, int recNo) const
    {
        QStringList parts;
        for (int child : tree.children(recNo)) {
            QString part = rows.valueAt(child, 0).toString().trimmed();
            if (tree.hasChildren(child))
                part += QLatin1Char('(') + write(tree, child) + QLatin1Char(')');
            parts << part;
        }
        return parts.join(QLatin1Char(','));
    }
};

TEST(RecordTree, RecordsHangUnderTheirParentsAndLoopsBreakAtTheirFirstRecord)
{
    struct Row
    {
        const char *key;
        // A QVariant can hold null as well as "" and "0", the three ways the first case marks a
        // root.
        QVariant parent;
    };
    // In the loop of three, B asks for C, C for D and D for B. B is the first of them in the
    // dataset, so its link is the one cut: it becomes a root, D hangs under B and C under D. T
    // also names B and comes earlier than D, which gives B(T,D(C)). With a duplicate key the first
    // A gets the child and the second stays a leaf.
    const struct Case {
        const char *name;
        std::vector<Row> rows;
        const char *shape;
    } cases[] = {
        {"roots are null, blank or 0; children keep dataset order",
         {{"A", QVariant()}, {"B", "A"}, {"C", ""}, {"D", "A"}, {"E", "0"}, {"F", "B"}},
         "A(B(F),D),C,E"},
        {"a child listed before its parent", {{"C", "B"}, {"B", "A"}, {"A", QVariant()}}, "A(B(C))"},
        {"an orphan shows at the top", {{"A", QVariant()}, {"B", "X"}, {"C", "B"}}, "A,B(C)"},
        {"padded keys meet", {{"100  ", QVariant()}, {"10001", "100"}}, "100(10001)"},
        {"a duplicate key takes no children", {{"A", QVariant()}, {"A", QVariant()}, {"B", "A"}}, "A(B),A"},
        {"a record that is its own parent", {{"A", "A"}, {"B", "A"}}, "A(B)"},
        {"a loop of two with a record under it", {{"A", "B"}, {"B", "A"}, {"C", "B"}}, "A(B(C))"},
        {"a tail leading into a loop of three",
         {{"T", "B"}, {"B", "C"}, {"C", "D"}, {"D", "B"}, {"R", QVariant()}},
         "B(T,D(C)),R"},
        {"every record in one loop", {{"A", "C"}, {"B", "A"}, {"C", "B"}}, "A(B(C))"},
    };
    for (const Case &c : cases) {
        TreeRows rows;
        for (const Row &r : c.rows)
            rows.add(QString::fromUtf8(r.key), r.parent);
        EXPECT_EQ(rows.shape(), QString::fromUtf8(c.shape)) << c.name;
    }
}

TEST(RecordTree, IntegerKeysWithRootZero)
{
    TreeRows rows(FieldType::Integer);
    rows.add(1, 0);
    rows.add(2, 1);
    rows.add(3, 1);
    rows.add(4, 3);
    EXPECT_EQ(rows.shape(), QStringLiteral("1(2,3(4))"));
    const RecordTree tree = RecordTree::build(rows.rows, QStringLiteral("KOD"), QStringLiteral("UST"));
    // Keys 1 to 4 were added in order, so they equal the record numbers asked for here.
    EXPECT_EQ(tree.parent(4), 3);
    // row() counts from 0 among siblings: 3 comes after 2 under 1.
    EXPECT_EQ(tree.row(3), 1);
    EXPECT_EQ(tree.inOrder(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(RecordTree, ALongChainClosedIntoALoopIsBuiltAndWalkedWithoutRecursion)
{
    // Deep enough that walking it by recursion would exhaust the stack.
    constexpr int Depth = 200000;
    TreeRows rows(FieldType::Integer);
    // Making the last key the parent of the first closes the chain. The loop is cut at record 1,
    // so 1 is the only root and Depth still hangs under Depth - 1.
    rows.add(1, Depth);
    for (int key = 2; key <= Depth; ++key)
        rows.add(key, key - 1);
    const RecordTree tree = RecordTree::build(rows.rows, QStringLiteral("KOD"), QStringLiteral("UST"));
    EXPECT_EQ(tree.children(0), std::vector<int>{1});
    EXPECT_EQ(tree.parent(Depth), Depth - 1);
    EXPECT_EQ(int(tree.inOrder().size()), Depth);
}

class DataTreeWidget : public ::testing::Test
{
protected:
    DataTreeWidget()
    {
        // Record numbers follow this order: 1 is "1", 2 is "10", 3 is "100", 4 is "101", 5 is "12"
        // and 6 is "2". The tests address nodes by them.
        data.add("1", QVariant(), "Dönen Varlıklar");
        data.add("10", "1", "Hazır Değerler");
        data.add("100", "10", "Kasa");
        data.add("101", "10", "Alınan Çekler");
        data.add("12", "1", "Ticari Alacaklar");
        data.add("2", QVariant(), "İstanbul Şubesi");
        tree.addColumn(QStringLiteral("KOD"), QStringLiteral("Kod"), 120);
        // An empty title makes the header show the field name ADI.
        tree.addColumn(QStringLiteral("ADI"), QString(), 200);
        tree.addColumn(QStringLiteral("UST")).visible = false;
        tree.rebuild();
        tree.setDataset(&data.rows, QStringLiteral("KOD"), QStringLiteral("UST"));
        tree.resize(400, 300);
    }

    QString key(int recNo) const { return recNo ? data.rows.valueAt(recNo, 0).toString() : QStringLiteral("-"); }

    // Declared before tree, so destroyed after it; tree is given a pointer to data.rows.
    TreeRows data;
    DataTree tree;
};

TEST_F(DataTreeWidget, ShowsColumnsAndFollowsTheDatasetBothWays)
{
    EXPECT_EQ(tree.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kod"));
    EXPECT_EQ(tree.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ADI"));
    EXPECT_EQ(tree.columnWidth(0), 120);
    EXPECT_TRUE(tree.isColumnHidden(2));
    EXPECT_FALSE(tree.isColumnHidden(1));
    EXPECT_EQ(tree.model()->rowCount(), 2);

    data.rows.first();
    EXPECT_EQ(tree.currentRecord(), 1) << "the dataset's record is the focused node";
    data.rows.setRecNo(4);
    EXPECT_EQ(key(tree.currentRecord()), QStringLiteral("101"));
    EXPECT_TRUE(tree.isExpanded(tree.currentIndex().parent())) << "its parents open to show it";
    tree.setCurrentRecord(5);
    EXPECT_EQ(data.rows.recNo(), 5) << "the focused node moves the dataset";

    EXPECT_TRUE(tree.locate(QStringLiteral("ADI"), QStringLiteral("ist")));
    EXPECT_EQ(key(tree.currentRecord()), QStringLiteral("2")) << "Turkish case: ist finds İstanbul";
    EXPECT_FALSE(tree.locate(QStringLiteral("ADI"), QStringLiteral("IST")));
    EXPECT_FALSE(tree.locate(QStringLiteral("YOK"), QStringLiteral("1")));
    EXPECT_EQ(key(tree.currentRecord()), QStringLiteral("2")) << "a failed locate moves nothing";

    data.add("20", "2", "Yeni");
    EXPECT_EQ(tree.shape().children(6), std::vector<int>{7}) << "new rows are read again";
}

TEST_F(DataTreeWidget, RightAndLeftExpandCollapseAndStep)
{
    // From the node "1", collapsed: each key in turn, and where it leaves the focus.
    const struct Step {
        Qt::Key key;
        const char *current;
        // State of the node the key ends on, not the one it was pressed on: the second Right
        // leaves 1 open but lands on 10, which is closed. The steps build on one another, so their
        // order matters.
        bool expanded;
    } steps[] = {
        {Qt::Key_Right, "1", true},    // expands
        {Qt::Key_Right, "10", false},  // expanded already: the first child
        {Qt::Key_Right, "10", true},   // expands
        {Qt::Key_Right, "100", false}, // the first child
        {Qt::Key_Right, "100", false}, // a leaf: nothing
        {Qt::Key_Left, "10", true},    // a leaf: its parent
        {Qt::Key_Left, "10", false},   // expanded: collapses
        {Qt::Key_Left, "1", true},     // collapsed: its parent
        {Qt::Key_Left, "1", false},    // collapses
        {Qt::Key_Left, "1", false},    // top and collapsed: nothing
    };
    tree.setCurrentRecord(1);
    for (const Step &s : steps) {
        QTest::keyClick(&tree, s.key);
        const QModelIndex current = tree.currentIndex().siblingAtColumn(0);
        EXPECT_EQ(key(tree.currentRecord()), QString::fromUtf8(s.current)) << "after " << int(s.key);
        EXPECT_EQ(tree.isExpanded(current), s.expanded) << s.current;
    }

    TreeRows empty;
    DataTree none;
    none.addColumn(QStringLiteral("KOD"));
    none.setDataset(&empty.rows, QStringLiteral("KOD"), QStringLiteral("UST"));
    QTest::keyClick(&none, Qt::Key_Right);
    QTest::keyClick(&none, Qt::Key_Left);
    EXPECT_EQ(none.currentRecord(), 0) << "nothing happens without a node";
}

TEST_F(DataTreeWidget, DoubleClickNamesTheRecord)
{
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.expandAll();
    QSignalSpy clicked(&tree, &DataTree::recordDoubleClicked);
    tree.setCurrentRecord(3);
    const QRect cell = tree.visualRect(tree.currentIndex());
    ASSERT_FALSE(cell.isEmpty());
    // The view takes a double click where the press before it landed.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, cell.center());
    // The single click before it must not emit the signal, hence exactly one.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
}

TEST(DataTreeLoops, AFullyExpandedTreeOfLoopsShowsEveryRowOnce)
{
    TreeRows data;
    data.add("A", "C");
    data.add("B", "A");
    data.add("C", "B");
    data.add("D", "D");
    DataTree tree;
    tree.addColumn(QStringLiteral("KOD"));
    tree.setDataset(&data.rows, QStringLiteral("KOD"), QStringLiteral("UST"));
    tree.expandAll();
    int shown = 0;
    // indexBelow steps through the rows laid out and returns an invalid index after the last. The
    // tree is A(B(C)),D, four rows, because A's loop is cut at A and D's link to itself is
    // dropped.
    for (QModelIndex index = tree.model()->index(0, 0); index.isValid(); index = tree.indexBelow(index))
        ++shown;
    EXPECT_EQ(shown, 4);
}

} // namespace
