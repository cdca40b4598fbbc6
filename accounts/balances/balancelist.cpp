/*
 * Lists accounts with their debit and credit totals and lets the user change each card's category
 * and note. load() fills an in-memory dataset and remembers the category and note it read; the
 * setters change the current row and mark it in DEGISTI. save() writes only marked rows, and only
 * where the stored card still holds the remembered values. It returns the codes of the others,
 * which stay marked.
 */
#include "accounts/balances/balancelist.h"

#include "accounts/balances/balanceconditions.h"
#include "accounts/card/accountkinds.h"
#include "core/history/recordhistory.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/grid/displayformats.h"
#include "platform/abort.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>

namespace vexa::accounts {

using platform::FieldType;
using platform::SqlCondition;

namespace {

// Used both for the SELECT and for the dataset's fields; load() matches the two by name, so a
// column added here reaches both.
const char *const CardColumns[] = {"KODU", "FIRMA", "CEPTEL",  "TELEFON", "TEMSILCI", "TAHRENK",
                                   "TAHACIKLAMA", "ADRES", "SEMT", "ILCE", "SEHIR", "CKP"};
// These must equal the aliases in balanceListStatement(), otherwise load() finds no column for the
// field and leaves it unset.
const char *const Amounts[] = {"ATUTARTL", "BTUTARTL", "ABAKIYE", "BBAKIYE"};

const QString Marked = QStringLiteral("E");

} // namespace

// The inner query sums per KODU, and the card is joined again outside so that its columns need no
// grouping. Both joins are inner: an account without a selected movement is not listed, even when
// zero balances are wanted. Credits of 100 and debits of 250 give ABAKIYE 0 and BBAKIYE 150, so
// both balances are never negative.
framework::SqlStatement balanceListStatement(core::Session &session, const BalanceConditions &c, BalanceOrder order)
{
    const SqlCondition where = balanceMovementCondition(session, c);
    const SqlCondition having = balanceGroupCondition(session, c, netAmount(QStringLiteral("TUTARTL")), SideTest::ZeroPasses);
    QStringList card;
    for (const char *column : CardColumns)
        card << QLatin1String("K.") + QLatin1String(column);
    const QString sql
        = QStringLiteral("SELECT %1, S.ATUTARTL, S.BTUTARTL, "
                         "CASE WHEN S.ATUTARTL - S.BTUTARTL > 0 THEN S.ATUTARTL - S.BTUTARTL ELSE 0.0 END AS ABAKIYE, "
                         "CASE WHEN S.ATUTARTL - S.BTUTARTL < 0 THEN S.BTUTARTL - S.ATUTARTL ELSE 0.0 END AS BBAKIYE "
                         "FROM (SELECT A.KODU, COALESCE(SUM(CASE WHEN A.BA = 'A' THEN A.TUTARTL ELSE 0.0 END), 0.0) AS ATUTARTL, "
                         "COALESCE(SUM(CASE WHEN A.BA = 'B' THEN A.TUTARTL ELSE 0.0 END), 0.0) AS BTUTARTL "
                         "FROM CARIHAR A JOIN KART B ON B.KODU = A.KODU")
              .arg(card.join(QStringLiteral(", ")))
        + where.where() + QStringLiteral(" GROUP BY A.KODU")
        + (having.isEmpty() ? QString() : QStringLiteral(" HAVING ") + having.sql())
        + QStringLiteral(") S JOIN KART K ON K.KODU = S.KODU ORDER BY ")
        + (order == BalanceOrder::DebitBalance ? QStringLiteral("BBAKIYE DESC, K.KODU") : QStringLiteral("K.KODU"));
    // WHERE and HAVING parameters are bound together by name, so the two condition builders must
    // not share a placeholder name.
    return {sql, where.params() + having.params()};
}

struct BalanceList::Private
{
    // The fields are added before the dataset opens, and it opens empty so that rows() can be used
    // before the first load().
    explicit Private(core::Session &s)
        : session(s)
    {
        for (const char *column : CardColumns)
            rows.addField(QLatin1String(column), FieldType::Text);
        rows.addField(QStringLiteral("DEGISTI"), FieldType::Text, 1);
        for (const char *amount : Amounts)
            rows.addField(QLatin1String(amount), FieldType::Float);
        framework::FormatAyarlaDxMem(rows, session);
        rows.open();
    }

    /// What the listing read of a card, for the save to find it unchanged.
    struct Read
    {
        QString note;
        QString category;
    };

    QString text(const char *field) const { return rows.fieldByName(QLatin1String(field)).asString(); }
    // Changes the current row only; on an empty list there is none, and nothing is flagged.
    void mark(const char *field, const QString &value)
    {
        if (rows.isEmpty())
            return;
        rows.edit();
        rows.fieldByName(QLatin1String(field)).setValue(value);
        rows.fieldByName(QStringLiteral("DEGISTI")).setValue(Marked);
        rows.post();
        changed = true;
    }

    core::Session &session;
    // Mutable because the const text() reads its fields through it.
    mutable platform::MemoryDataset rows;
    // Keyed by KODU: the values last loaded or successfully saved, against which save() compares.
    QHash<QString, Read> read;
    bool changed = false;
};

BalanceList::BalanceList(core::Session &session)
    : d(std::make_unique<Private>(session))
{
}

BalanceList::~BalanceList() = default;

platform::MemoryDataset &BalanceList::rows() const
{
    return d->rows;
}

// The query runs before the rows are emptied, so one that throws leaves the former list, its marks
// and remembered values in place.
void BalanceList::load(const BalanceConditions &conditions, BalanceOrder order)
{
    const framework::SqlStatement statement = balanceListStatement(d->session, conditions, order);
    platform::Query q(d->session.DBConn, statement.sql);
    q.exec(statement.params);
    platform::MemoryDataset &rows = d->rows;
    const platform::HeldControls held(rows);
    rows.close();
    rows.open();
    d->read.clear();
    d->changed = false;
    while (q.next()) {
        rows.append();
        for (int i = 0; i < rows.fieldCount(); ++i) {
            platform::Field &field = rows.field(i);
            if (const int column = q.indexOf(field.name()); column >= 0)
                field.setValue(q.value(column));
        }
        // DEGISTI is not in the SELECT, so each row gets its unmarked state here.
        rows.fieldByName(QStringLiteral("DEGISTI")).setValue(QStringLiteral(" "));
        rows.post();
        d->read.insert(d->text("KODU"), {d->text("TAHACIKLAMA"), d->text("TAHRENK")});
    }
    rows.first();
}

bool BalanceList::isChanged() const
{
    return d->changed;
}

void BalanceList::setCategory(const QString &code)
{
    d->mark("TAHRENK", code);
}

void BalanceList::setNote(const QString &note)
{
    d->mark("TAHACIKLAMA", note);
}

// Drops only the flag behind isChanged(); edited values and DEGISTI marks stay in the rows.
void BalanceList::forgetChanges()
{
    d->changed = false;
}

// Works in three steps: collect the marked rows, check the rights, then write. The dataset is
// touched only after the commit, so a failure while writing leaves the marks for another attempt.
QStringList BalanceList::save()
{
    platform::MemoryDataset &rows = d->rows;
    struct Change
    {
        int recNo;
        QString code;
        QString note;
        QString category;
    };
    QList<Change> changes;
    QSet<QString> modules;
    // Record numbers start at 1. Reading by number leaves the user's current row where it is.
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
        const auto value = [&rows, recNo](const char *field) {
            return rows.valueAt(recNo, rows.fieldByName(QLatin1String(field)).index()).toString();
        };
        if (value("DEGISTI") != Marked)
            continue;
        changes.append({recNo, value("KODU"), value("TAHACIKLAMA"), value("TAHRENK")});
        // The card's kind decides which module's right applies; the set asks for each module once,
        // however many cards belong to it.
        modules.insert(accountKind(value("CKP")).cmodul);
    }
    if (changes.isEmpty()) {
        d->changed = false;
        return {};
    }
    // Checked for every module before the transaction starts: one missing right aborts the save
    // with nothing written.
    for (const QString &module : std::as_const(modules))
        if (!core::IslemYetkisi(d->session, module, QStringLiteral("UPD"), core::Notify::Show))
            throw platform::Abort();

    QStringList conflicts;
    // Points into `changes`, which must not grow or be copied into from here on.
    QList<const Change *> written;
    {
        platform::Transaction tx(d->session.DBConn);
        for (const Change &change : std::as_const(changes)) {
            const Private::Read &before = d->read[change.code];
            // The history row and the update stand or fall together: a card
            // changed meanwhile takes neither.
            platform::Transaction row(d->session.DBConn);
            core::KayitLogla(d->session, QStringLiteral("KART"), SqlCondition::equals(QStringLiteral("KODU"), change.code),
                             {}, QStringLiteral("U"), 0);
            // The WHERE clause carries the values read at load. If the note was read as "call" and
            // is now "paid", no row matches and the count is 0. COALESCE on both sides lets NULL
            // and the empty text count as equal, since NULL = NULL is not true in SQL.
            const int updated = d->session.DBConn.execCount(
                QStringLiteral("UPDATE KART SET TAHACIKLAMA = :TAHACIKLAMA, TAHRENK = :TAHRENK WHERE KODU = :KODU "
                               "AND COALESCE(TAHACIKLAMA, '') = COALESCE(:OLDACIKLAMA, '') "
                               "AND COALESCE(TAHRENK, '') = COALESCE(:OLDRENK, '')"),
                {{QStringLiteral("TAHACIKLAMA"), change.note},
                 {QStringLiteral("TAHRENK"), change.category},
                 {QStringLiteral("KODU"), change.code},
                 {QStringLiteral("OLDACIKLAMA"), before.note},
                 {QStringLiteral("OLDRENK"), before.category}});
            if (updated == 1) {
                row.commit();
                written << &change;
            } else {
                // `row` leaves its scope uncommitted here, while the other cards' changes still go
                // out with `tx`.
                conflicts << change.code;
            }
        }
        tx.commit();
    }

    const platform::HeldControls held(rows);
    const int current = rows.recNo();
    for (const Change *change : std::as_const(written)) {
        rows.setRecNo(change->recNo);
        rows.edit();
        rows.fieldByName(QStringLiteral("DEGISTI")).setValue(QStringLiteral(" "));
        rows.post();
        // The saved values become the new basis for comparison; without this, a second edit of the
        // same card would conflict with the first.
        d->read[change->code] = {change->note, change->category};
    }
    // Clearing the marks moved the current record, so the user's row is selected again.
    rows.setRecNo(current);
    // Conflicting rows keep their marks and old basis, so the list still counts as changed.
    d->changed = !conflicts.isEmpty();
    return conflicts;
}

} // namespace vexa::accounts
