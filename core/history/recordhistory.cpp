#include "core/history/recordhistory.h"

#include "core/counters/keys.h"
#include "core/history/historylayouts.h"
#include "core/history/historyrules.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/rowinserts.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <QDateTime>
#include <QVariantHash>

namespace vexa::core {

using platform::Database;
using platform::Query;
using platform::SqlCondition;

namespace {

/// One row as read, by upper-case column name.
using Row = QVariantHash;

/// The header's key as a condition on the columns named `prefix` + key
/// column; empty for a table without a key.
SqlCondition keyCondition(const Row &row, const QStringList &keyColumns, const QString &prefix = {})
{
    SqlCondition key;
    for (const QString &column : keyColumns)
        key = key && SqlCondition::equals(prefix + column, row.value(column.toUpper()));
    return key;
}

/// Writes the history rows of one call, with one user and one time stamp
/// for every row it writes.
class HistoryWriter
{
public:
    HistoryWriter(Session &session, Database &db, const QString &logTip)
        : m_session(session)
        , m_db(db)
        , m_logTip(logTip)
        , m_when(db.serverNow())
    {
    }

    /// Logs the rows of a table the dictionary marks for history, and their
    /// children.
    void log(const QString &table, const SqlCondition &condition, const SqlCondition &childCondition, double parent,
             const QString &note)
    {
        const HistoryLayouts::Layout layout = m_session.slot<HistoryLayouts>().layout(m_db, table);
        const QStringList childTables = markedChildren(table);
        const HistoryRules &rules = m_session.registry().part<HistoryRules>();
        QList<HistoryRules::FollowingLines> following = rules.followingLinesOf(table);
        following.removeIf([this](const HistoryRules::FollowingLines &rule) { return !isLogged(m_db, rule.lines); });
        const QString ownNote = rules.ownNoteOf(table);
        const QList<Row> rows = read(table, condition, layout.keyColumns);
        if (rows.isEmpty())
            return;

        const QString history = table + QLatin1String("_LOG");
        // The rows' keys in one step and the rows several to a statement:
        // a count's thousands of lines are a few round trips, not two each.
        const double firstLogRefNo = NoAlConn(m_db, table + QLatin1String("_LOGREFNO"), history,
                                              QStringLiteral("LOGREFNO"), int(rows.size()));
        platform::RowInserts inserts(m_db, history, insertColumns(layout.copied));
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const Row &row = rows.at(r);
            QVariantList values{firstLogRefNo + double(r),
                                parent,
                                m_session.KullaniciKodu,
                                m_when,
                                m_logTip,
                                ownNote.isEmpty() ? QVariant(note) : row.value(ownNote)};
            for (const QString &column : layout.copied)
                values << row.value(column.toUpper());
            inserts.add(values);
        }
        inserts.finish();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const Row &row = rows.at(r);
            const double logRefNo = firstLogRefNo + double(r);
            const SqlCondition key = keyCondition(row, layout.keyColumns);
            const SqlCondition ofThisHeader =
                key.isEmpty() ? (childCondition.isEmpty() ? condition : childCondition) : childCondition && key;
            for (const QString &child : childTables)
                log(child, ofThisHeader, {}, logRefNo, QStringLiteral(""));
            if (!key.isEmpty())
                for (const HistoryRules::FollowingLines &rule : std::as_const(following))
                    log(rule.lines, keyCondition(row, layout.keyColumns, rule.keyPrefix), {}, logRefNo, QStringLiteral(""));
        }
    }

private:
    /// The child tables of `table` that keep a history: each decides by its
    /// own mark.
    QStringList markedChildren(const QString &table)
    {
        Query q(m_db, QStringLiteral("SELECT DOSYA FROM YDOSYAL WHERE RLTNDOSYA = :RLTNDOSYA AND LOGDOSYA = 'E'\n"
                                     "ORDER BY DOSYA"));
        q.bind(QStringLiteral("RLTNDOSYA"), table).exec();
        QStringList tables;
        while (q.next()) {
            const QString child = q.text(QStringLiteral("DOSYA")).trimmed();
            SqlCondition::checkIdentifier(child);
            tables << child;
        }
        return tables;
    }

    QList<Row> read(const QString &table, const SqlCondition &condition, const QStringList &keyColumns)
    {
        QString sql = QLatin1String("SELECT * FROM ") + table + condition.where();
        QStringList order;
        for (const QString &column : keyColumns)
            order << platform::SqlDialect::identifier(column);
        if (!order.isEmpty())
            sql += QLatin1String(" ORDER BY ") + order.join(QLatin1Char(','));
        Query q(m_db, sql);
        q.exec(condition.params());
        QList<Row> rows;
        while (q.next()) {
            Row row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.fieldName(i).toUpper(), q.value(i));
            rows << row;
        }
        return rows;
    }

    /// The history table's columns: the leading ones, then the copied ones.
    static QStringList insertColumns(const QStringList &copied)
    {
        QStringList columns = HistoryLayouts::leadingColumns();
        for (const QString &c : copied)
            columns << platform::SqlDialect::identifier(c);
        return columns;
    }

    Session &m_session;
    Database &m_db;
    QString m_logTip;
    QDateTime m_when;
};

} // namespace

bool isLogged(Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT LOGDOSYA FROM YDOSYAL WHERE DOSYA = :DOSYA"), {{QStringLiteral("DOSYA"), table}})
               .toString()
        == QLatin1String("E");
}

bool KayitLoglaConn(Session &session, Database &connection, const QString &table, const SqlCondition &condition,
                    const SqlCondition &childCondition, const QString &logTip, double logRefNoUst,
                    const NoteQuestion &askNote)
{
    SqlCondition::checkIdentifier(table);
    // Without a condition every row of the table would be copied.
    if (condition.isEmpty())
        throw platform::DbError(platform::DbError::Kind::Statement,
                                QStringLiteral("%1 kayıt geçmişi için şart verilmedi").arg(table));
    if (!isLogged(connection, table))
        return false;
    // Without a question the note is empty text, as the history lists show it.
    QString note = QStringLiteral("");
    if (askNote) {
        const std::optional<QString> answer =
            askNote(QStringLiteral("Revizyon Açıklaması"), QStringLiteral("Revizyon açıklaması giriniz"));
        if (!answer || answer->trimmed().isEmpty())
            return false;
        note = *answer;
    }
    platform::Transaction tx(connection);
    HistoryWriter(session, connection, logTip).log(table, condition, childCondition, logRefNoUst, note);
    tx.commit();
    return true;
}

bool KayitLogla(Session &session, const QString &table, const SqlCondition &condition, const SqlCondition &childCondition,
                const QString &logTip, double logRefNoUst, const NoteQuestion &askNote)
{
    return KayitLoglaConn(session, session.DBConn, table, condition, childCondition, logTip, logRefNoUst, askNote);
}

} // namespace vexa::core
