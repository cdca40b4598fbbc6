/*
 * Puts a logged quotation back as the live one by building SQL from the columns that the live and
 * history tables share. The helpers open the history rows, work out the shared columns and turn
 * the current row into named parameters; the public function uses them once for the TEKLIF header
 * and once for the TEKHAR lines. The order matters: edit check, history read, record lock,
 * transaction, snapshot of the present state, overwrite, history clean-up, commit. Until the
 * commit nothing is final, and the form is read again only after it.
 */
#include "documents/revisions/revisionswap.h"

#include "documents/documentsmessages.h"
#include "documents/packages/teklifpaketac.h"
#include "documents/revisions/quotationform.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/locks/recordlocks.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace vexa::documents {

using platform::QueryDataset;
using platform::SqlParams;

namespace {

const QString Header = QStringLiteral("TEKLIF");
const QString Lines = QStringLiteral("TEKHAR");

/// The history rows of `historyTable` that `where` selects, typed by the
/// history table's dictionary.
void readHistory(core::Session &session, QueryDataset &rows, const QString &historyTable, const QString &where,
                 const SqlParams &params)
{
    // The fields are set up before the query opens, since opening fills them. The table name and
    // `where` become part of the SQL text, so callers pass fixed text there and hand values over
    // in `params`.
    core::AlanlariOlusturConn(session, historyTable, rows, rows.database());
    rows.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(historyTable, where), params);
    rows.open();
}

/// The columns of `table` that the history rows also have, by their
/// dictionary names (which also name the values bound to them).
QStringList sharedColumns(const core::TableDictionary &table, const QueryDataset &rows)
{
    // A live column that the history lacks is left out, so the UPDATE keeps its present value and
    // the INSERT does not mention it.
    QStringList columns;
    for (const core::TableDictionary::Column &column : table.columns())
        if (rows.findField(column.name))
            columns << column.name.toUpper();
    return columns;
}

/// `columns` as they stand in SQL.
QStringList sqlColumns(const core::TableDictionary &table, const QStringList &columns)
{
    QStringList sql;
    for (const QString &column : columns)
        sql << table.sqlColumn(column);
    return sql;
}

// Reads the row the dataset stands on. Each parameter is named after its column, which is why the
// statements can use ":" plus the column name.
SqlParams valuesOf(const QueryDataset &rows, const QStringList &columns)
{
    SqlParams params;
    for (const QString &column : columns)
        params.append({column, rows.fieldByName(column).value()});
    return params;
}

/// Releases the quotation's lock when the swap is over, whichever way.
class LockHeld
{
public:
    // Keeps references only, so the session and the row must outlive this object, and the row must
    // still stand on the same FISNO when the lock is released.
    LockHeld(core::Session &session, const platform::Dataset &row)
        : m_session(session)
        , m_row(row)
    {
    }
    ~LockHeld()
    {
        // The destructor may run while a database error is already passing up; a second exception
        // leaving it would end the program.
        try {
            core::KayitKilitCoz(m_session, Header, m_row, {QStringLiteral("FISNO")});
        } catch (...) {
            // A lock left by a lost connection goes with the start-up clean-up.
        }
    }

private:
    core::Session &m_session;
    const platform::Dataset &m_row;
};

} // namespace

bool MevcutTeklifleYerDegistir(core::Session &session, double logRefNo, QuotationForm &quotation)
{
    if (quotation.isEditing()) {
        core::UyariGoster(messages::SaveQuotationFirst);
        return false;
    }
    platform::Database &db = session.DBConn;
    QueryDataset revision(db);
    // A LOGREFNO whose row has another LOGTIP finds nothing, and the function ends with false
    // before any lock is taken.
    readHistory(session, revision, Header + QLatin1String("_LOG"), QStringLiteral("LOGREFNO = :LOGREFNO AND LOGTIP = 'R'"),
                {{QStringLiteral("LOGREFNO"), logRefNo}});
    if (revision.isEmpty())
        return false;
    const double fisno = revision.fieldByName(QStringLiteral("FISNO")).asFloat();
    if (!core::KayitKilitle(session, Header, revision, {QStringLiteral("FISNO")}))
        return false;
    {
        // Declared before the transaction and so destroyed after it: the changes are committed or
        // undone before another user can get the lock.
        const LockHeld lock(session, revision);
        platform::Transaction transaction(db);
        // Must come before the UPDATE, or the stored revision would hold the incoming values
        // instead of the quotation being replaced.
        quotation.RevizeOlarakKaydet();

        const core::TableDictionary header = core::TableDictionary::read(db, Header);
        const QStringList headerColumns = sharedColumns(header, revision);
        QStringList assignments;
        for (const QString &column : headerColumns)
            assignments << header.sqlColumn(column) + QLatin1String(" = :") + column;
        SqlParams headerValues = valuesOf(revision, headerColumns);
        // The SET list may itself bind :FISNO, so the row to update is found through a parameter
        // with a name of its own.
        headerValues.append({QStringLiteral("OLD_FISNO"), fisno});
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE FISNO = :OLD_FISNO").arg(header.sqlTable(), assignments.join(QStringLiteral(", "))),
                headerValues);

        const core::TableDictionary lines = core::TableDictionary::read(db, Lines);
        // The present lines go first, so the WHERE on FISNO cannot also remove the lines restored
        // below.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE FISNO = :FISNO").arg(lines.sqlTable()), {{QStringLiteral("FISNO"), fisno}});
        QueryDataset revisionLines(db);
        // A REFNOK of null or 0 marks a line to restore; one with REFNOK 15, say, is a component
        // and is skipped.
        readHistory(session, revisionLines, Lines + QLatin1String("_LOG"),
                    QStringLiteral("LOGREFNOUST = :LOGREFNO AND COALESCE(REFNOK, 0) = 0 ORDER BY REFNO"),
                    {{QStringLiteral("LOGREFNO"), logRefNo}});
        const QStringList lineColumns = sharedColumns(lines, revisionLines);
        platform::Query insert(db);
        // The leading ":" and the ", :" separator together name each value: columns A, B and C
        // give "(:A, :B, :C)". The statement is prepared once and run for each line.
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                           .arg(lines.sqlTable(), sqlColumns(lines, lineColumns).join(QStringLiteral(", ")),
                                lineColumns.join(QStringLiteral(", :"))));
        for (revisionLines.first(); !revisionLines.eof(); revisionLines.next())
            insert.exec(valuesOf(revisionLines, lineColumns));
        // Runs after the loop because the expansion needs the restored lines in place.
        TeklifPaketAc(session, fisno);

        db.exec(QStringLiteral("DELETE FROM TEKLIF_LOG WHERE LOGREFNO = :LOGREFNO"), {{QStringLiteral("LOGREFNO"), logRefNo}});
        db.exec(QStringLiteral("DELETE FROM TEKHAR_LOG WHERE LOGREFNOUST = :LOGREFNO"), {{QStringLiteral("LOGREFNO"), logRefNo}});
        transaction.commit();
    }
    // By now the block has ended, so the form reads committed values and the lock is already given
    // back.
    quotation.refreshHeader();
    core::UyariGoster(messages::Done);
    return true;
}

} // namespace vexa::documents
