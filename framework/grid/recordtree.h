#pragma once

#include <QString>
#include <vector>

namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// The shape of a tree over a dataset's records, without a window: each
/// record hangs under the first record whose key field holds the record's
/// parent field. A parent value that is null, blank or 0 (a root), or that
/// no record holds, puts the record at the top. Records are the dataset's
/// 1-based record numbers; siblings keep the dataset's order. Keys compare
/// as their trimmed text, so an integer key and a text parent meet.
///
/// Parent links that run in a loop make no tree. The loop is broken at its
/// first record in dataset order, which shows at the top with the rest of
/// the loop beneath it: every record shows exactly once, and every walk of
/// the tree ends.
class RecordTree
{
public:
    RecordTree() = default;
    /// The tree of the dataset's rows as they are now (an inactive dataset
    /// gives an empty tree).
    static RecordTree build(const platform::Dataset &dataset, const QString &keyField, const QString &parentField);

    int recordCount() const { return int(m_parent.size()) - 1; }
    /// The records under a record in order; recNo 0 gives the top records.
    const std::vector<int> &children(int recNo) const;
    bool hasChildren(int recNo) const { return !children(recNo).empty(); }
    /// The record a record hangs under, 0 at the top (and for no record).
    int parent(int recNo) const;
    /// The place of a record among its siblings, from 0.
    int row(int recNo) const;
    /// Every record, each before the records under it (the fully expanded
    /// tree from top to bottom).
    std::vector<int> inOrder() const;

private:
    bool contains(int recNo) const { return recNo >= 1 && recNo < int(m_parent.size()); }

    /// By record number; index 0 stands for the top.
    std::vector<int> m_parent{0};
    std::vector<std::vector<int>> m_children{1};
    std::vector<int> m_row{0};
};

} // namespace vexa::framework
