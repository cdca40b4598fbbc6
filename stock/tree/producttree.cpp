/*
 * Holds the rows of STOKAGAC as one flat vector in memory, where the tree shape exists only in
 * each node's USTUREFNO, and writes the vector back whole. The constructor loads the rows and then
 * tries the table's lock; the outcome decides whether save() goes through and whether the
 * destructor has a lock to release. Edits find nodes by key and change the vector, and the ordered
 * views are derived from it again on each call. The node pointers handed out point into that
 * vector, so they last only until a node is added or removed or the rows are loaded again.
 */
#include "stock/tree/producttree.h"

#include "core/counters/keys.h"
#include "core/locks/recordlocks.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "stock/stockmessages.h"

#include <QStringList>
#include <algorithm>
#include <functional>

namespace vexa::stock {

namespace {

const QString Table = QStringLiteral("STOKAGAC");
const QStringList LockKey{QStringLiteral("DOSYA")};

/// The lock row whose key is the table's own name: the whole tree.
void withTableRecord(const std::function<void(const platform::Dataset &)> &use)
{
    // The dataset lives just for the call, so `use` must not keep the reference. Taking and
    // releasing the lock both come through here, which gives them the same key.
    platform::MemoryDataset record;
    record.addField(LockKey.front(), platform::FieldType::Text, 30);
    record.open();
    record.append();
    record.fieldByName(LockKey.front()).setValue(Table);
    record.post();
    use(record);
}

} // namespace

struct ProductTree::Private
{
    explicit Private(core::Session &session)
        : session(session)
    {
    }

    core::Session &session;
    std::vector<TreeNode> nodes;
    // Set once by the constructor; no later call tries the lock again.
    bool held = false;
    QString holder;

    // Compares keys exactly and gives null when no node has the key. The pointer is writable,
    // which move() and rename() rely on.
    TreeNode *find(double urefno)
    {
        const auto it = std::find_if(nodes.begin(), nodes.end(), [urefno](const TreeNode &n) { return n.UREFNO == urefno; });
        return it == nodes.end() ? nullptr : &*it;
    }
};

ProductTree::ProductTree(core::Session &session)
    : d(std::make_unique<Private>(session))
{
    load();
    withTableRecord([this](const platform::Dataset &record) {
        d->held = core::KayitKilitle(d->session, Table, record, LockKey, &d->holder);
    });
}

ProductTree::~ProductTree()
{
    if (!d->held)
        return;
    // An exception leaving a destructor would end the program, so whatever the release throws is
    // swallowed.
    try {
        withTableRecord([this](const platform::Dataset &record) { core::KayitKilitCoz(d->session, Table, record, LockKey); });
    } catch (...) {
        // A lock that cannot be released now goes with the program's start-up clean-up.
    }
}

bool ProductTree::editable() const { return d->held; }

QString ProductTree::holder() const { return d->holder; }

void ProductTree::load()
{
    // The outer join keeps groups, and items whose code has no stock card; an inner join would
    // drop them here and the next save() would then delete them.
    platform::Query q(d->session.DBConn,
                      QStringLiteral("SELECT A.UREFNO, A.USTUREFNO, A.SIRANO, A.STOKKOD, A.ACIKLAMA, S.CINSI "
                                     "FROM STOKAGAC A LEFT OUTER JOIN STOK S ON S.STOKKOD = A.STOKKOD "
                                     "ORDER BY A.SIRANO, A.UREFNO"));
    q.exec();
    // Filled aside and moved in at the end, so a query that throws half way leaves the previous
    // tree in place.
    std::vector<TreeNode> nodes;
    while (q.next())
        nodes.push_back({q.number(QStringLiteral("UREFNO")), q.number(QStringLiteral("USTUREFNO")),
                         q.number(QStringLiteral("SIRANO")), q.text(QStringLiteral("STOKKOD")),
                         q.text(QStringLiteral("ACIKLAMA")), q.text(QStringLiteral("CINSI"))});
    d->nodes = std::move(nodes);
}

const std::vector<TreeNode> &ProductTree::nodes() const { return d->nodes; }

const TreeNode *ProductTree::node(double urefno) const { return d->find(urefno); }

std::vector<const TreeNode *> ProductTree::children(double parent) const
{
    std::vector<const TreeNode *> found;
    for (const TreeNode &n : d->nodes)
        if (n.USTUREFNO == parent)
            found.push_back(&n);
    // move() swaps SIRANO values but not the elements of the vector, so the order has to be sorted
    // here. Nodes with equal SIRANO stay in vector order.
    std::stable_sort(found.begin(), found.end(), [](const TreeNode *a, const TreeNode *b) { return a->SIRANO < b->SIRANO; });
    return found;
}

std::vector<const TreeNode *> ProductTree::shownOrder() const
{
    std::vector<const TreeNode *> order;
    // A node whose parent is gone hangs under the root, as the tree list shows it.
    const auto isRoot = [this](const TreeNode &n) { return n.USTUREFNO == 0 || !d->find(n.USTUREFNO) || n.USTUREFNO == n.UREFNO; };
    std::vector<const TreeNode *> roots;
    for (const TreeNode &n : d->nodes)
        if (isRoot(n))
            roots.push_back(&n);
    std::stable_sort(roots.begin(), roots.end(), [](const TreeNode *a, const TreeNode *b) { return a->SIRANO < b->SIRANO; });
    std::function<void(const TreeNode *, int)> walk = [&](const TreeNode *n, int depth) {
        order.push_back(n);
        if (depth > int(d->nodes.size()))
            return; // a cycle in stored rows ends here
        // A node that names itself as its parent turns up among its own children; skipping it
        // keeps it from being listed twice.
        for (const TreeNode *child : children(n->UREFNO))
            if (child != n)
                walk(child, depth + 1);
    };
    for (const TreeNode *root : roots)
        walk(root, 0);
    return order;
}

double ProductTree::add(double parent, const QString &caption, const QString &stockCode)
{
    if (caption.trimmed().isEmpty())
        return 0;
    if (!d->find(parent))
        parent = 0;
    const double key = core::NoAl(d->session, QStringLiteral("STOKAGAC_UREFNO"), Table, QStringLiteral("UREFNO"));
    // CINSI stays empty until save() reads the tree again with the join. The push may move the
    // whole vector, so node pointers taken earlier must not be used after it.
    d->nodes.push_back({key, parent, key, stockCode, caption, QString()});
    return key;
}

int ProductTree::addLines(double parent, const QString &text)
{
    int added = 0;
    // Trimming also takes the carriage return of Windows line ends: "A1\r\n\r\nB2" adds A1 and B2,
    // skips the blank line between them and returns 2.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString code = line.trimmed();
        if (!code.isEmpty() && add(parent, code, code) != 0)
            ++added;
    }
    return added;
}

bool ProductTree::move(double urefno, Direction direction)
{
    TreeNode *moved = d->find(urefno);
    if (!moved)
        return false;
    const std::vector<const TreeNode *> siblings = children(moved->USTUREFNO);
    const auto at = std::find(siblings.begin(), siblings.end(), moved);
    if (at == siblings.end())
        return false;
    // end() stands for "no neighbour". Up from the first sibling is mapped to it by hand, since
    // stepping before begin() is undefined; Down from the last one reaches it by itself.
    const auto other = direction == Direction::Up ? (at == siblings.begin() ? siblings.end() : at - 1) : at + 1;
    if (other == siblings.end())
        return false;
    TreeNode *neighbour = d->find((*other)->UREFNO);
    // Exchanging two equal values would change nothing, so the caller is told that nothing moved.
    if (neighbour->SIRANO == moved->SIRANO)
        return false;
    std::swap(neighbour->SIRANO, moved->SIRANO);
    return true;
}

void ProductTree::rename(double urefno, const QString &caption)
{
    if (TreeNode *n = d->find(urefno); n && !caption.trimmed().isEmpty())
        n->ACIKLAMA = caption;
}

double ProductTree::remove(double urefno)
{
    const std::vector<const TreeNode *> shown = shownOrder();
    const auto at = std::find_if(shown.begin(), shown.end(), [urefno](const TreeNode *n) { return n->UREFNO == urefno; });
    if (at == shown.end())
        return 0;
    QList<double> gone{urefno};
    // `gone` grows while the loop runs, hence the index instead of an iterator. With 2 under 1 and
    // 3 under 2, removing 1 collects 1, then 2, then 3. The contains() test ends the search when
    // stored rows form a cycle.
    for (qsizetype i = 0; i < gone.size(); ++i)
        for (const TreeNode &n : d->nodes)
            if (n.USTUREFNO == gone.at(i) && !gone.contains(n.UREFNO))
                gone << n.UREFNO;
    // Read before the erase, which shifts the nodes that the pointers in `shown` refer to.
    const double above = at == shown.begin() ? 0 : (*(at - 1))->UREFNO;
    std::erase_if(d->nodes, [&gone](const TreeNode &n) { return gone.contains(n.UREFNO); });
    if (above != 0)
        return above;
    const std::vector<const TreeNode *> roots = shownOrder();
    return roots.empty() ? 0 : roots.front()->UREFNO;
}

void ProductTree::save()
{
    if (!d->held)
        core::refuse(d->session, messages::TreeHeldBy + d->holder);
    platform::Database &db = d->session.DBConn;
    // The delete and the inserts share one transaction, and the commit comes after the last
    // insert, so a failing row never leaves a half-written tree committed.
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM STOKAGAC"));
    platform::Query insert(db, QStringLiteral("INSERT INTO STOKAGAC (UREFNO, USTUREFNO, SIRANO, STOKKOD, ACIKLAMA) "
                                              "VALUES (:UREFNO, :USTUREFNO, :SIRANO, :STOKKOD, :ACIKLAMA)"));
    for (const TreeNode &n : d->nodes)
        insert.exec({{QStringLiteral("UREFNO"), n.UREFNO},
                     {QStringLiteral("USTUREFNO"), n.USTUREFNO},
                     {QStringLiteral("SIRANO"), n.SIRANO},
                     {QStringLiteral("STOKKOD"), n.STOKKOD},
                     {QStringLiteral("ACIKLAMA"), n.ACIKLAMA}});
    tx.commit();
    // Brings in the stock names of the nodes added since the last load.
    load();
}

} // namespace vexa::stock
