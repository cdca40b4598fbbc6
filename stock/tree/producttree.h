#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// One node of the product tree (STOKAGAC): a group when STOKKOD is empty,
/// an item otherwise. CINSI is the stock card's name, read on load.
struct TreeNode
{
    double UREFNO = 0;
    double USTUREFNO = 0;
    double SIRANO = 0;
    QString STOKKOD;
    QString ACIKLAMA;
    QString CINSI;
};

/// The product tree edited in memory and written back whole. Editing is
/// allowed only under the table's lock (the YKILIT row whose key is
/// "STOKAGAC"): a second window gets the tree read-only and names the
/// holder. Changes stay in memory until save().
class ProductTree
{
public:
    enum class Direction { Up, Down };

    /// Reads the tree and tries the lock; a refused lock shows its holder.
    explicit ProductTree(core::Session &session);
    /// Releases the lock when held.
    ~ProductTree();
    ProductTree(const ProductTree &) = delete;
    ProductTree &operator=(const ProductTree &) = delete;

    /// Whether this tree holds the lock and may change.
    bool editable() const;
    /// The user code that holds the lock when this tree does not (else empty).
    QString holder() const;

    /// Reads STOKAGAC again in SIRANO order, with the stock names.
    void load();
    const std::vector<TreeNode> &nodes() const;
    const TreeNode *node(double urefno) const;
    /// The children of `parent` (0: the main groups) in SIRANO order.
    std::vector<const TreeNode *> children(double parent) const;
    /// Every node, depth first, each parent before its children, siblings
    /// in SIRANO order: the order the expanded tree shows them.
    std::vector<const TreeNode *> shownOrder() const;

    /// Adds a node under `parent` (0 or an unknown key: the root) with a
    /// fresh key that is also its SIRANO, so it sorts last among its
    /// siblings. A blank caption adds nothing and gives 0; else the key.
    double add(double parent, const QString &caption, const QString &stockCode = QString());
    /// Adds an item node for every non-blank line of `text`, the line being
    /// caption and stock code; returns how many.
    int addLines(double parent, const QString &text);
    /// Swaps the node's place with its previous or next sibling; false when
    /// there is none.
    bool move(double urefno, Direction direction);
    /// A non-blank caption replaces the node's.
    void rename(double urefno, const QString &caption);
    /// Removes the node with all of its sub-nodes; returns the node to focus
    /// then: the one shown just above it, else the first main group (0 when
    /// the tree is empty).
    double remove(double urefno);

    /// Replaces every row of STOKAGAC by the tree in one transaction and
    /// reads it again. Refused without the lock.
    void save();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
