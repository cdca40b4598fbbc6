#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

/// One of the ledger's two code trees: the chart of accounts and the cost
/// centres. Their codes are hierarchical, the levels separated by "."
/// (100, 100.01, 100.01.001); both keep the same rules with their own texts.
struct CodeTree
{
    QString table;
    QString key;
    /// The view that places each code in its tree, and its parent column.
    QString view;
    QString parentColumn;
    /// The column of the voucher lines (MHFISH) that names a code.
    QString lineColumn;
    QString parentPosted;
    QString parentMissing;
    QString posted;
    QString hasChildren;

    static const CodeTree &accounts();
    static const CodeTree &costCentres();
};

/// The parent of `code`: the code without its last "."-separated part;
/// empty for a main code (one without ".").
QString parentCode(const QString &code);

/// `column` naming `code` or any code under it in its tree ("120" takes
/// "120", "120.01" and "120.01.001", not "1200"): the condition a total of a
/// main or intermediate code sums its lines by.
platform::SqlCondition subtreeCondition(const QString &column, const QString &code);

/// Why a record of `tree` may not be saved under `code`; none when it may.
/// A code under a parent needs that parent in the tree and without voucher
/// lines of its own, which could not stay on a code that gets sub-codes; a
/// main code passes.
std::optional<QString> treeSaveRefusal(core::Session &session, const CodeTree &tree, const QString &code);
/// The same, the refusal shown: false when refused.
bool checkTreeSave(core::Session &session, const CodeTree &tree, const QString &code);

/// Why `code` may not leave `tree` (deleted, or renamed by a save whose key
/// changed); none when it may: while voucher lines name it, while another
/// code has it as its parent and, for an account, while a column of the
/// AccountLinks names it.
std::optional<QString> treeRemovalRefusal(core::Session &session, const CodeTree &tree, const QString &code);
/// The same, the refusal shown: false when refused.
bool checkTreeRemoval(core::Session &session, const CodeTree &tree, const QString &code);

/// Takes the lock of `tree`'s codes until the transaction ends ("KODAGACI:"
/// and the tree's table): every save or deletion of a code and every
/// voucher save take it before their tests, so that a code never leaves
/// the tree, or gets a sub-code, while a voucher that names it is saved.
void lockCodeTree(platform::Database &db, const CodeTree &tree);

/// Whether a cost centre's special code and authorisation code are codes
/// of OKOD (of any list); blank ones pass. The refusal is shown first.
bool checkCostCentreCodes(core::Session &session, const QString &specialCode, const QString &authorisationCode);

} // namespace vexa::ledger
