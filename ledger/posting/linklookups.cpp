/*
 * Finds the ledger account or cost centre for a posting line. The free functions at the end pack
 * their arguments into a LinkQuery, and find tries the sources in turn: the code given by the
 * caller, then for a card search the card's own columns, a link row whose range holds the code,
 * and a link row of the card's group. Link rows and cards are read on first use and kept in the
 * LinkLookups object, so later changes in the database are not seen by the same object.
 */
#include "ledger/posting/linklookups.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "ledger/posting/linkmodules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/turkishtext.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

namespace turkish = platform::turkish;

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Module and Vat would also end in the default, but find has returned for them before it calls
// this.
LinkCardKind cardKind(LinkSearch search)
{
    switch (search) {
    case LinkSearch::Bank:
        return LinkCardKind::Bank;
    case LinkSearch::Stock:
        return LinkCardKind::Stock;
    default:
        return LinkCardKind::Account;
    }
}

} // namespace

struct LinkLookups::Row
{
    QString account{};
    QString costCentre{};
    // By LinkCardKind: a null end matches no code, as in a comparison.
    QVariant from[3]{};
    QVariant to[3]{};
    QString group[3]{};
    // Stays empty for a null KDVORAN, so such a row does not pass for one with a rate of 0.
    std::optional<int> rate{};

    const QString &target(LinkTarget target) const { return target == LinkTarget::Account ? account : costCentre; }
    // Both ends belong to the range, so a row from 120 to 120 holds exactly the code 120.
    bool holds(LinkCardKind kind, const QString &code) const
    {
        const int k = int(kind);
        return !from[k].isNull() && !to[k].isNull() && turkish::compare(from[k].toString(), code) <= 0
               && turkish::compare(to[k].toString(), code) >= 0;
    }
};

LinkLookups::LinkLookups(core::Session &session)
    : m_session(session)
{
}

// Defined here because Row is complete only in this file, and destroying the stored rows needs the
// full type.
LinkLookups::~LinkLookups() = default;

// Reads the active rows of all modules in one query and sorts them into lists by module. ORDER BY
// REFNO is part of the rule: find takes the first matching row, or the last row for a module
// search, so another order would change the accounts chosen.
const QList<LinkLookups::Row> &LinkLookups::rowsOf(const QString &module)
{
    if (!m_rows) {
        // Filled before the query runs, so a table without active rows is remembered as empty and
        // not read again.
        m_rows.emplace();
        platform::Query q(m_session.DBConn, u"SELECT REFNO, MODULKODU, HESAPKODU, MASMERKOD, KODU, KODU2, GRKOD, BKODU, BKODU2, "
                                            "STOKKOD, STOKKOD2, SGRUP1, KDVORAN FROM MHENTEGRE WHERE AKTIF = :AKTIF ORDER BY REFNO"_s);
        q.bind(u"AKTIF"_s, u"E"_s).exec();
        while (q.next()) {
            Row row{.account = q.text(u"HESAPKODU"_s), .costCentre = q.text(u"MASMERKOD"_s)};
            for (LinkCardKind kind : {LinkCardKind::Account, LinkCardKind::Bank, LinkCardKind::Stock}) {
                const LinkRowColumns &columns = linkRowColumns(kind);
                const int k = int(kind);
                // Read as variants rather than text to keep a null end distinct from an empty one;
                // holds depends on that.
                row.from[k] = q.value(QString::fromUtf16(columns.from));
                row.to[k] = q.value(QString::fromUtf16(columns.to));
                if (columns.group)
                    row.group[k] = q.text(QString::fromUtf16(columns.group));
            }
            if (const QVariant rate = q.value(u"KDVORAN"_s); !rate.isNull())
                row.rate = rate.toInt();
            (*m_rows)[turkish::comparisonKey(q.text(u"MODULKODU"_s))].append(std::move(row));
        }
    }
    // The function returns a reference, so the empty list for a module without rows has to outlive
    // the call.
    static const QList<Row> none;
    const auto found = m_rows->constFind(turkish::comparisonKey(module));
    return found == m_rows->cend() ? none : *found;
}

// Returns the card's values by column name, empty when there is no such record. The reference
// points into a hash, so use it before asking for another code of the same kind, which may insert
// and move the entries.
const LinkLookups::Card &LinkLookups::card(LinkCardKind kind, const QString &code)
{
    QHash<QString, Card> &cards = m_cards[int(kind)];
    const QString key = turkish::comparisonKey(code);
    if (const auto found = cards.constFind(key); found != cards.cend())
        return *found;
    // The entry is made before the read, so a code without a record is stored as empty and costs
    // no second query.
    Card &values = cards[key];
    const LinkCard *registered = m_session.registry().part<LinkCards>().card(kind);
    if (!registered || code.trimmed().isEmpty())
        return values;
    QStringList columns;
    for (const QString &column : {registered->group, registered->title})
        if (!column.isEmpty())
            columns << column;
    for (const LinkCardColumns &pair : registered->columns)
        columns << pair.account << pair.costCentre;
    // Several uses may share one column, which then needs selecting only once.
    columns.removeDuplicates();
    QStringList selected;
    // Column and table names can't be bound as parameters, so each goes through checkedIdentifier
    // before it enters the statement.
    for (const QString &column : columns)
        selected << platform::SqlDialect::checkedIdentifier(column);
    platform::Query q(m_session.DBConn, u"SELECT %1 FROM %2 WHERE %3 = :KOD"_s.arg(
                                            selected.join(u", "_s), platform::SqlDialect::checkedIdentifier(registered->table),
                                            platform::SqlDialect::checkedIdentifier(registered->key)));
    q.bind(u"KOD"_s, code).exec();
    if (q.next())
        for (const QString &column : columns)
            values.insert(column, q.text(column));
    return values;
}

QString LinkLookups::find(const LinkQuery &query)
{
    // Returned as it was given, untrimmed, before any link row or card is read.
    if (!blank(query.given))
        return query.given;
    const QList<Row> &rows = rowsOf(query.module);
    // The first matching row decides even if its target is blank; later matches are not tried.
    const auto first = [&](auto &&matches) -> QString {
        for (const Row &row : rows)
            if (matches(row))
                return row.target(query.target);
        return {};
    };
    switch (query.search) {
    case LinkSearch::Module:
        // A module search has no code to match, so the row with the highest REFNO wins.
        return rows.isEmpty() ? QString() : rows.last().target(query.target);
    case LinkSearch::Vat:
        return first([&](const Row &row) { return row.rate == query.rate; });
    case LinkSearch::Account:
    case LinkSearch::Bank:
    case LinkSearch::Stock:
        break;
    }
    const LinkCardKind kind = cardKind(query.search);
    const LinkCard *registered = m_session.registry().part<LinkCards>().card(kind);
    const Card &values = card(kind, query.code);
    if (registered) {
        // Picks the card's column pair: a bank card by the module, a stock card by the document
        // kind, an account card by the empty use.
        const QString use = kind == LinkCardKind::Bank ? query.module : kind == LinkCardKind::Stock ? query.use : QString();
        if (const std::optional<LinkCardColumns> pair = registered->columnsOf(use)) {
            const QString own = values.value(query.target == LinkTarget::Account ? pair->account : pair->costCentre);
            // A blank column on the card is no answer, and the search goes on to the link rows.
            if (!blank(own))
                return own;
        }
    }
    // A range row comes before a group row. If its target is blank, the group is still tried.
    if (const QString ranged = first([&](const Row &row) { return row.holds(kind, query.code); }); !blank(ranged))
        return ranged;
    // A card without a group takes no group's row: an empty group names none.
    const QString group = registered && !registered->group.isEmpty() ? values.value(registered->group) : QString();
    if (blank(group) || !linkRowColumns(kind).group)
        return {};
    // Module, card and group codes are compared by their comparison key, so the group on the card
    // and the one on the row need not be spelled identically.
    const QString groupKey = turkish::comparisonKey(group);
    const QString grouped =
        first([&](const Row &row) { return turkish::comparisonKey(row.group[int(kind)]) == groupKey; });
    return blank(grouped) ? QString() : grouped;
}

// Shares the card cache with find, so a title for an account already looked up needs no query.
// Empty when the card has no title column or the code no record.
QString LinkLookups::accountTitle(const QString &code)
{
    const LinkCard *registered = m_session.registry().part<LinkCards>().card(LinkCardKind::Account);
    if (!registered || registered->title.isEmpty())
        return {};
    return card(LinkCardKind::Account, code).value(registered->title);
}

QString CariMuhKoduAl(LinkLookups &lookups, const QString &module, const QString &accountCode, const QString &given)
{
    return lookups.find({.search = LinkSearch::Account, .target = LinkTarget::Account, .module = module, .code = accountCode, .given = given});
}

QString CariMasrafKoduAl(LinkLookups &lookups, const QString &module, const QString &accountCode, const QString &given)
{
    return lookups.find(
        {.search = LinkSearch::Account, .target = LinkTarget::CostCentre, .module = module, .code = accountCode, .given = given});
}

// The module does double work for banks: it selects the link rows and also the card's column pair,
// so module "52" reads the columns registered for use "52".
QString BankaMuhKoduAl(LinkLookups &lookups, const QString &module, const QString &bankCode, const QString &given)
{
    return lookups.find({.search = LinkSearch::Bank, .target = LinkTarget::Account, .module = module, .code = bankCode, .given = given});
}

QString BankaMasrafKoduAl(LinkLookups &lookups, const QString &module, const QString &bankCode, const QString &given)
{
    return lookups.find(
        {.search = LinkSearch::Bank, .target = LinkTarget::CostCentre, .module = module, .code = bankCode, .given = given});
}

// documentKind matters only for the card's column pair; the range and group steps go by module and
// code alone.
QString StokMuhKoduAl(LinkLookups &lookups, const QString &module, const QString &stockCode, const QString &documentKind,
                      const QString &given)
{
    return lookups.find({.search = LinkSearch::Stock,
                         .target = LinkTarget::Account,
                         .module = module,
                         .code = stockCode,
                         .use = documentKind,
                         .given = given});
}

QString StokMasrafKoduAl(LinkLookups &lookups, const QString &module, const QString &stockCode, const QString &documentKind,
                         const QString &given)
{
    return lookups.find({.search = LinkSearch::Stock,
                         .target = LinkTarget::CostCentre,
                         .module = module,
                         .code = stockCode,
                         .use = documentKind,
                         .given = given});
}

// The rate has to equal a row's KDVORAN exactly, with no nearest match: 12 does not find a row for
// 10, and the result is then empty.
QString KdvMuhKoduAl(LinkLookups &lookups, const QString &module, int rate, const QString &given)
{
    return lookups.find({.search = LinkSearch::Vat, .target = LinkTarget::Account, .module = module, .rate = rate, .given = given});
}

QString KdvMasrafKoduAl(LinkLookups &lookups, const QString &module, int rate, const QString &given)
{
    return lookups.find({.search = LinkSearch::Vat, .target = LinkTarget::CostCentre, .module = module, .rate = rate, .given = given});
}

QString ModulMuhKoduAl(LinkLookups &lookups, const QString &module, const QString &given)
{
    return lookups.find({.search = LinkSearch::Module, .target = LinkTarget::Account, .module = module, .given = given});
}

QString ModulMasrafKoduAl(LinkLookups &lookups, const QString &module, const QString &given)
{
    return lookups.find({.search = LinkSearch::Module, .target = LinkTarget::CostCentre, .module = module, .given = given});
}

} // namespace vexa::ledger
