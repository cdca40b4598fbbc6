/*
 * Holds the rules for hierarchical codes, shared by the chart of accounts and the cost centres.
 * Each CodeTree supplies the table, view, columns and refusal texts, and the functions build their
 * counting queries from them. The refusal functions return the reason without showing it, for use
 * inside a transaction; their check counterparts show it and return a bool. A test made before a
 * write holds only if lockCodeTree was called first in the same transaction.
 */
#include "ledger/chart/codetrees.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "ledger/chart/accountlinks.h"
#include "platform/db/database.h"
#include "platform/db/sqldialect.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

bool shown(const std::optional<QString> &refusal)
{
    if (refusal)
        core::UyariGoster(*refusal);
    return !refusal;
}

// The code is bound as :KOD, so the SQL may name it more than once. Table and column names cannot
// be bound and are put into the text by the callers.
int count(core::Session &session, const QString &sql, const QString &code)
{
    return session.DBConn.scalar(sql, {{u"KOD"_s, code}}).toInt();
}

int linesOf(core::Session &session, const CodeTree &tree, const QString &code)
{
    return count(session, u"SELECT COUNT(*) FROM MHFISH WHERE %1 = :KOD"_s.arg(tree.lineColumn), code);
}

} // namespace

const CodeTree &CodeTree::accounts()
{
    // Built at the first call and the same object ever after, so callers may keep the reference
    // and compare its address.
    static const CodeTree tree{.table = u"MHHESAPPLAN"_s,
                               .key = u"HESAPKODU"_s,
                               .view = u"MHHESAPPLANVIEW"_s,
                               .parentColumn = u"USTHESAPKODU"_s,
                               .lineColumn = u"HESAPKODU"_s,
                               .parentPosted = u"Üst hesap kodu olarak hareketi var"_s,
                               .parentMissing = u"Önce üst hesabı oluşturunuz."_s,
                               .posted = u"Hareket görmüş hesaplar silinemez!"_s,
                               .hasChildren = u"Alt Hesabı olan hesaplar silinemez!"_s};
    return tree;
}

const CodeTree &CodeTree::costCentres()
{
    static const CodeTree tree{.table = u"MHMASRAF"_s,
                               .key = u"MASMERKOD"_s,
                               .view = u"MHMASRAFVIEW"_s,
                               .parentColumn = u"USTMASKODU"_s,
                               .lineColumn = u"MASMERKOD"_s,
                               .parentPosted = u"Üst Masraf kodu olarak hareketi var"_s,
                               .parentMissing = u"Önce üst masrafı oluşturunuz."_s,
                               .posted = u"Hareket görmüş masraflar silinemez!"_s,
                               .hasChildren = u"Alt masrafı olan masrafler silinemez!"_s};
    return tree;
}

QString parentCode(const QString &code)
{
    // For 100.01.001 the last dot is at index 6, and the six characters before it give 100.01. For
    // 100 there is no dot and the result is a null string.
    const qsizetype dot = code.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : code.left(dot);
}

platform::SqlCondition subtreeCondition(const QString &column, const QString &code)
{
    // The prefix carries the dot to keep 1200 out of 120, and so misses 120 itself; the equality
    // brings it back.
    return platform::SqlCondition::equals(column, code) || platform::SqlCondition::startsWith(column, code + u'.');
}

std::optional<QString> treeSaveRefusal(core::Session &session, const CodeTree &tree, const QString &code)
{
    const QString parent = parentCode(code);
    // A main code has no parent to look up; without this exit the empty parent would be reported
    // as missing.
    if (!code.contains(QLatin1Char('.')))
        return std::nullopt;
    // For 100.01.001 both tests ask about 100.01 only, not about 100. Voucher lines are asked
    // first, so a parent that has lines and is also missing gets the text about its lines.
    if (linesOf(session, tree, parent) > 0)
        return tree.parentPosted;
    if (count(session, u"SELECT COUNT(*) FROM %1 WHERE %2 = :KOD"_s.arg(tree.view, tree.key), parent) == 0)
        return tree.parentMissing;
    return std::nullopt;
}

bool checkTreeSave(core::Session &session, const CodeTree &tree, const QString &code)
{
    return shown(treeSaveRefusal(session, tree, code));
}

std::optional<QString> treeRemovalRefusal(core::Session &session, const CodeTree &tree, const QString &code)
{
    if (linesOf(session, tree, code) > 0)
        return tree.posted;
    // The second condition leaves out a row that names itself as its parent, which would otherwise
    // block its own removal.
    if (count(session, u"SELECT COUNT(*) FROM %1 WHERE %2 = :KOD AND %3 <> :KOD"_s.arg(tree.view, tree.parentColumn, tree.key),
              code) > 0)
        return tree.hasChildren;
    // The trees are told apart by address, which works because accounts() returns a single object;
    // a copy of it would skip the links.
    if (&tree != &CodeTree::accounts())
        return std::nullopt;
    // The links come sorted by place and the loop stops at the first one in use, so the user is
    // told one label even when several columns name the account.
    for (const AccountLink &link : session.registry().part<AccountLinks>().all()) {
        const QString sql = u"SELECT COUNT(*) FROM %1 WHERE %2 = :KOD"_s.arg(platform::SqlDialect::checkedIdentifier(link.table),
                                                                           platform::SqlDialect::checkedIdentifier(link.column));
        if (count(session, sql, code) > 0)
            return u"Hesap kodu kullanılmaktadır.\r\n"_s + link.label;
    }
    return std::nullopt;
}

bool checkTreeRemoval(core::Session &session, const CodeTree &tree, const QString &code)
{
    return shown(treeRemovalRefusal(session, tree, code));
}

void lockCodeTree(platform::Database &db, const CodeTree &tree)
{
    // The table's name in the key gives each tree a lock of its own, so work on cost centres does
    // not wait for work on accounts.
    db.lockUntilTransactionEnds(u"KODAGACI:"_s + tree.table);
}

bool checkCostCentreCodes(core::Session &session, const QString &specialCode, const QString &authorisationCode)
{
    const auto known = [&](const QString &code) {
        // A blank code passes without a query.
        return code.isEmpty() || count(session, u"SELECT COUNT(*) FROM OKOD WHERE OKOD = :KOD"_s, code) > 0;
    };
    // The special code is tested first, and a refusal ends the check, so at most one message
    // appears. Given a text, shown returns false.
    if (!known(specialCode))
        return shown(u"Özel Kod Bulunamadı"_s);
    if (!known(authorisationCode))
        return shown(u"Yetki Kodu Bulunamadı"_s);
    return true;
}

} // namespace vexa::ledger
