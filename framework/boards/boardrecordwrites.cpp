/*
 * Writes column values into the records a board lists, behind rights, record locks and a
 * transaction. guarded is all or nothing: rights first, then locks, then the caller's write and
 * the commit. numberSequence decides record by record and passes over those it may not or cannot
 * write. setColumn takes no guard of its own, so it belongs inside a write run by guarded, as in
 * swapSequence.
 */
#include "framework/boards/boardrecordwrites.h"

#include "core/dictionary/valuelookup.h"
#include "core/locks/recordkeylock.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

const QString Update = u"UPD"_s;

} // namespace

BoardRecordWrites::BoardRecordWrites(core::Session &session, QString table, QString key)
    : m_session(session)
    , m_table(std::move(table))
    , m_key(std::move(key))
{
    // Names go into the statement text, where a parameter cannot stand, so they are checked here
    // once for the statements built later.
    platform::SqlCondition::checkIdentifier(m_table);
    platform::SqlCondition::checkIdentifier(m_key);
}

bool BoardRecordWrites::guarded(const QList<BoardRecord> &records, const std::function<void()> &write)
{
    // A set, so a module shared by several records is asked about once.
    QSet<QString> modules;
    for (const BoardRecord &record : records)
        modules.insert(record.module);
    for (const QString &module : std::as_const(modules))
        if (!core::IslemYetkisi(m_session, module, Update, core::Notify::Show))
            return false;
    // The locks go after the transaction's end, so another window finds the
    // record as written once it may take it.
    std::vector<std::unique_ptr<core::RecordKeyLock>> locks;
    for (const BoardRecord &record : records) {
        locks.push_back(std::make_unique<core::RecordKeyLock>(m_session, m_table, m_key, record.key));
        // Leaving here drops the locks already taken, together with the vector.
        if (!locks.back()->held())
            return false;
    }
    platform::Transaction tx(m_session.DBConn);
    // An exception from the write skips the commit, and tx is destroyed before the locks because
    // it was declared after them.
    write();
    tx.commit();
    return true;
}

QList<int> BoardRecordWrites::numberSequence(const QList<BoardRecord> &records, const QString &column)
{
    platform::SqlCondition::checkIdentifier(column);
    QHash<QString, bool> allowed;
    QList<int> changes;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const BoardRecord &record = records[i];
        // The wanted number is the place plus one: listed numbers 1, 3, 3, 2 need writes at places
        // 1 and 3 only, giving 1, 2, 3, 4.
        if (record.sequence == int(i) + 1)
            continue;
        if (!allowed.contains(record.module))
            allowed.insert(record.module, core::IslemYetkisi(m_session, record.module, Update, core::Notify::Silent));
        if (allowed.value(record.module))
            changes.append(int(i));
    }
    // A record another window or workstation holds keeps its number, which
    // its holder may be writing; the locks go after the transaction's end.
    std::vector<std::unique_ptr<core::RecordKeyLock>> locks;
    QList<int> written;
    for (int i : std::as_const(changes)) {
        auto lock = std::make_unique<core::RecordKeyLock>(m_session, m_table, m_key, records[i].key, core::Notify::Silent);
        if (!lock->held())
            continue;
        locks.push_back(std::move(lock));
        written.append(i);
    }
    // With nothing to write, no transaction is opened.
    if (written.isEmpty())
        return written;
    platform::Transaction tx(m_session.DBConn);
    platform::Query update(m_session.DBConn, u"UPDATE %1 SET %2 = :PARAM WHERE %3 = :KEY"_s.arg(m_table, column, m_key));
    for (int i : std::as_const(written))
        update.exec({{u"PARAM"_s, i + 1}, {u"KEY"_s, records[i].key}});
    tx.commit();
    return written;
}

bool BoardRecordWrites::swapSequence(const BoardRecord &a, const BoardRecord &b, const QString &column)
{
    // The numbers traded are those in the two records as passed, not read again from the table, so
    // they must be current: with a at 5 and b at 6, a gets 6 and b gets 5.
    return guarded({a, b}, [&] {
        setColumn(column, b.sequence, a.key);
        setColumn(column, a.sequence, b.key);
    });
}

QString BoardRecordWrites::columnOf(const QString &column, double key) const
{
    return core::DegerAl(m_session, m_table, column.toUpper(), platform::SqlCondition::equals(m_key, key));
}

void BoardRecordWrites::setColumn(const QString &column, const QVariant &value, double key)
{
    platform::SqlCondition::checkIdentifier(column);
    m_session.DBConn.exec(u"UPDATE %1 SET %2 = :PARAM WHERE %3 = :KEY"_s.arg(m_table, column, m_key),
                          {{u"PARAM"_s, value}, {u"KEY"_s, key}});
}

} // namespace vexa::framework
