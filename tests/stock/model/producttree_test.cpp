#include "stock/tree/producttree.h"

#include "platform/db/query.h"
#include "stock/stockmessages.h"
#include "tests/core/sessiontest.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

class ProductTreeEditing : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI) VALUES ('VIDA', 'Vida M4', 'M'), ('SOMUN', 'Somun M4', 'M')"_s);
        // Two main groups; "Bağlantı" holds a sub-group with an item and a
        // second item, stored out of key order.
        db().exec(u"INSERT INTO STOKAGAC (UREFNO, USTUREFNO, SIRANO, STOKKOD, ACIKLAMA) VALUES "
                  "(10, 0, 10, NULL, 'Bağlantı'), (11, 10, 14, NULL, 'Cıvata'), (12, 11, 12, 'VIDA', 'VIDA'), "
                  "(13, 10, 13, 'SOMUN', 'SOMUN'), (20, 0, 20, NULL, 'Diğer')"_s);
    }

    /// The captions as the expanded tree shows them, each indented by its depth.
    static QStringList shown(const ProductTree &tree)
    {
        QStringList lines;
        for (const TreeNode *node : tree.shownOrder()) {
            int depth = 0;
            for (const TreeNode *up = tree.node(node->USTUREFNO); up; up = tree.node(up->USTUREFNO))
                ++depth;
            lines << QString(depth, u' ') + node->ACIKLAMA;
        }
        return lines;
    }

    QStringList stored()
    {
        platform::Query q(db(), u"SELECT UREFNO, USTUREFNO, SIRANO, ACIKLAMA FROM STOKAGAC ORDER BY UREFNO"_s);
        q.exec();
        QStringList rows;
        while (q.next())
            rows << u"%1/%2/%3 %4"_s.arg(q.integer(u"UREFNO"_s))
                        .arg(q.integer(u"USTUREFNO"_s))
                        .arg(q.integer(u"SIRANO"_s))
                        .arg(q.text(u"ACIKLAMA"_s));
        return rows;
    }
};

// The stored tree shows in SIRANO order under each parent; a new node takes
// a fresh key as its SIRANO and so sorts last among its siblings; a blank
// caption adds nothing, and an unknown parent puts the node under the root.
TEST_P(ProductTreeEditing, ANewNodeSortsLastAmongItsSiblings)
{
    ProductTree tree(session());
    EXPECT_EQ(shown(tree), (QStringList{u"Bağlantı"_s, u" SOMUN"_s, u" Cıvata"_s, u"  VIDA"_s, u"Diğer"_s}));
    EXPECT_EQ(tree.node(12)->CINSI, u"Vida M4"_s);

    const double group = tree.add(10, u"Pul"_s);
    EXPECT_GT(group, 20);
    EXPECT_EQ(tree.node(group)->SIRANO, group);
    EXPECT_EQ(tree.add(10, u"  "_s), 0);
    const double item = tree.add(999, u"SOMUN"_s, u"SOMUN"_s);
    EXPECT_EQ(tree.node(item)->USTUREFNO, 0);
    EXPECT_EQ(shown(tree), (QStringList{u"Bağlantı"_s, u" SOMUN"_s, u" Cıvata"_s, u"  VIDA"_s, u" Pul"_s, u"Diğer"_s,
                                        u"SOMUN"_s}));
    // The stock name of a new item comes with the save's reload.
    EXPECT_EQ(tree.node(item)->CINSI, QString());
    tree.save();
    EXPECT_EQ(tree.node(item)->CINSI, u"Somun M4"_s);
}

// Three pasted lines, one blank, add two item nodes, each line trimmed
// being both caption and stock code, whether or not it is a card.
TEST_P(ProductTreeEditing, PastedLinesAddAnItemPerNonBlankLine)
{
    ProductTree tree(session());
    EXPECT_EQ(tree.addLines(20, u"VIDA\r\n   \r\n  YOK-1 \r\n"_s), 2);
    const auto children = tree.children(20);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->STOKKOD, u"VIDA"_s);
    EXPECT_EQ(children[1]->STOKKOD, u"YOK-1"_s);
    EXPECT_EQ(children[1]->ACIKLAMA, u"YOK-1"_s);
    EXPECT_NE(children[0]->UREFNO, children[1]->UREFNO);
}

// Moving swaps the places of two siblings only; the first up and the last
// down change nothing.
TEST_P(ProductTreeEditing, AMoveSwapsPlacesWithASiblingOnly)
{
    using D = ProductTree::Direction;
    const struct
    {
        double node;
        D direction;
        bool moved;
        QStringList after;
    } cases[] = {
        {13, D::Up, false, {u"Bağlantı"_s, u" SOMUN"_s, u" Cıvata"_s, u"  VIDA"_s, u"Diğer"_s}},
        {11, D::Down, false, {u"Bağlantı"_s, u" SOMUN"_s, u" Cıvata"_s, u"  VIDA"_s, u"Diğer"_s}},
        {12, D::Up, false, {u"Bağlantı"_s, u" SOMUN"_s, u" Cıvata"_s, u"  VIDA"_s, u"Diğer"_s}},
        {11, D::Up, true, {u"Bağlantı"_s, u" Cıvata"_s, u"  VIDA"_s, u" SOMUN"_s, u"Diğer"_s}},
        {10, D::Down, true, {u"Diğer"_s, u"Bağlantı"_s, u" SOMUN"_s, u" Cıvata"_s, u"  VIDA"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node);
        ProductTree tree(session());
        EXPECT_EQ(tree.move(c.node, c.direction), c.moved);
        EXPECT_EQ(shown(tree), c.after);
    }
}

// A deletion takes the node's whole branch; the focus goes to the node
// shown just above, and after the first shown node to the first main group.
TEST_P(ProductTreeEditing, ADeletionTakesTheBranchAndFocusesTheNodeAbove)
{
    ProductTree tree(session());
    tree.rename(11, u"  "_s);
    tree.rename(20, u"Diğerleri"_s);
    EXPECT_EQ(tree.remove(11), 13);
    EXPECT_EQ(shown(tree), (QStringList{u"Bağlantı"_s, u" SOMUN"_s, u"Diğerleri"_s}));
    EXPECT_EQ(tree.node(12), nullptr);
    EXPECT_EQ(tree.remove(10), 20);
    EXPECT_EQ(shown(tree), QStringList{u"Diğerleri"_s});
    EXPECT_EQ(tree.remove(20), 0);

    // Nothing is written before the save; the save replaces every row.
    EXPECT_EQ(stored().size(), 5);
    tree.add(0, u"Yeni"_s);
    tree.save();
    ASSERT_EQ(stored().size(), 1);
    EXPECT_TRUE(stored().front().endsWith(u" Yeni"_s));
}

// One window edits the tree: another, of this user or another, gets it
// read-only naming the holder and its save is refused; once the first has
// gone the next one edits.
TEST_P(ProductTreeEditing, ASecondWindowCannotEditTheTree)
{
    auto first = std::make_unique<ProductTree>(session());
    ASSERT_TRUE(first->editable());
    const auto other = newSession(u"8"_s);
    {
        ProductTree second(*other);
        EXPECT_FALSE(second.editable());
        EXPECT_EQ(second.holder(), u"7"_s);
        EXPECT_TRUE(messages.lastText().contains(u"Kullanıcı kodu: 7"_s)) << qPrintable(messages.lastText());
        second.add(0, u"Başka"_s);
        EXPECT_ANY_THROW(second.save());
        ProductTree again(session());
        EXPECT_FALSE(again.editable());
    }
    EXPECT_EQ(stored().size(), 5);
    first.reset();
    ProductTree next(*other);
    EXPECT_TRUE(next.editable());
    EXPECT_EQ(next.holder(), QString());
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(ProductTreeEditing);
