/*
 * Builds a parent and child index over a dataset's flat records, from a key field and a parent
 * field. build() resolves parent values to record numbers, cuts loops, and only then fills the
 * arrays that the other methods read. The result is a snapshot that keeps no link to the dataset,
 * so changed rows need a new build().
 */
#include "framework/grid/recordtree.h"

#include "platform/data/dataset.h"

#include <QHash>
#include <algorithm>

namespace vexa::framework {

namespace {

QString keyText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

bool isRoot(const QString &parent)
{
    return parent.isEmpty() || parent == QLatin1String("0");
}

} // namespace

RecordTree RecordTree::build(const platform::Dataset &dataset, const QString &keyField, const QString &parentField)
{
    RecordTree tree;
    if (!dataset.isActive())
        return tree;
    const int count = dataset.recordCount();
    const int keyColumn = dataset.fieldByName(keyField).index();
    const int parentColumn = dataset.fieldByName(parentField).index();

    QHash<QString, int> recordOfKey;
    recordOfKey.reserve(count);
    for (int recNo = 1; recNo <= count; ++recNo) {
        const QString key = keyText(dataset.valueAt(recNo, keyColumn));
        // With duplicate keys the first record keeps the key, and children gather under it.
        if (!recordOfKey.contains(key))
            recordOfKey.insert(key, recNo);
    }

    // One slot more than there are records, so record numbers index directly and 0 means the top.
    std::vector<int> link(std::size_t(count) + 1, 0);
    for (int recNo = 1; recNo <= count; ++recNo) {
        const QString parent = keyText(dataset.valueAt(recNo, parentColumn));
        if (!isRoot(parent))
            link[std::size_t(recNo)] = recordOfKey.value(parent, 0);
    }

    // Each walk up the links marks its records; meeting a record of the same
    // walk is a loop, broken at its first record in dataset order.
    enum : char { Unseen, OnWalk, Done };
    std::vector<char> state(std::size_t(count) + 1, Unseen);
    std::vector<int> walk;
    for (int recNo = 1; recNo <= count; ++recNo) {
        walk.clear();
        int at = recNo;
        while (at != 0 && state[std::size_t(at)] == Unseen) {
            state[std::size_t(at)] = OnWalk;
            walk.push_back(at);
            at = link[std::size_t(at)];
        }
        // Only the part of the walk from the repeated record on is the loop. With links 1→2, 2→3
        // and 3→2 the walk is 1, 2, 3 and meets 2 again; the loop is 2, 3, so record 2 moves to
        // the top and 1 stays under it. A record that is its own parent is a loop of one.
        if (at != 0 && state[std::size_t(at)] == OnWalk) {
            const auto loop = std::find(walk.begin(), walk.end(), at);
            link[std::size_t(*std::min_element(loop, walk.end()))] = 0;
        }
        // Done records lead to the top without a loop, so later walks stop there and each record
        // is walked once.
        for (int r : walk)
            state[std::size_t(r)] = Done;
    }

    tree.m_parent = link;
    tree.m_children.assign(std::size_t(count) + 1, {});
    tree.m_row.assign(std::size_t(count) + 1, 0);
    for (int recNo = 1; recNo <= count; ++recNo) {
        std::vector<int> &siblings = tree.m_children[std::size_t(link[std::size_t(recNo)])];
        // The sibling count before the append is the record's own place, from 0.
        tree.m_row[std::size_t(recNo)] = int(siblings.size());
        siblings.push_back(recNo);
    }
    return tree;
}

const std::vector<int> &RecordTree::children(int recNo) const
{
    // Static because the method returns a reference, which must outlive the call.
    static const std::vector<int> none;
    return recNo == 0 || contains(recNo) ? m_children[std::size_t(recNo)] : none;
}

int RecordTree::parent(int recNo) const
{
    return contains(recNo) ? m_parent[std::size_t(recNo)] : 0;
}

int RecordTree::row(int recNo) const
{
    return contains(recNo) ? m_row[std::size_t(recNo)] : 0;
}

std::vector<int> RecordTree::inOrder() const
{
    std::vector<int> order;
    order.reserve(std::size_t(recordCount()));
    // Pushed in reverse so the first sibling is popped first. With 1 and 3 at the top and 2 under
    // 1, the stack starts as 3, 1 and the order comes out 1, 2, 3.
    std::vector<int> stack(m_children[0].rbegin(), m_children[0].rend());
    while (!stack.empty()) {
        const int recNo = stack.back();
        stack.pop_back();
        order.push_back(recNo);
        const std::vector<int> &below = m_children[std::size_t(recNo)];
        stack.insert(stack.end(), below.rbegin(), below.rend());
    }
    return order;
}

} // namespace vexa::framework
