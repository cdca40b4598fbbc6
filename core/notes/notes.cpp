/*
 * Stores a memo as numbered rows, one for each line, in one of two tables. rowsOf() turns the
 * owner into a table, a condition and its parameters, and reading, replacing and counting build
 * their SQL from these, so they address the same rows. Replacing deletes the old rows and numbers
 * the new ones from "000". noteLineNumber() and LineOrder belong together: the one writes the
 * number as text, the other sorts that text back into line order.
 */
#include "core/notes/notes.h"

#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace vexa::core {

namespace {

/// The table of the note and the condition that selects its rows.
struct NoteRows
{
    // Table and condition are fixed texts joined into the SQL; the owner's keys travel only in
    // params.
    QString table;
    QString where;
    platform::SqlParams params;
};

NoteRows rowsOf(const NoteOwner &owner)
{
    // The device wins when both keys are given; YAZIKODU then plays no part in choosing rows.
    if (owner.isDevice())
        return {QStringLiteral("NOTYAZT"), QStringLiteral("SISNO = :SISNO"), {{QStringLiteral("SISNO"), owner.sisNo}}};
    return {QStringLiteral("NOTYAZ"), QStringLiteral("YAZIKODU = :YAZIKODU"),
            {{QStringLiteral("YAZIKODU"), owner.yaziKodu}}};
}

/// Line numbers are padded to three digits only, so text order would put
/// "1000" before "999": the shorter number comes first.
constexpr QLatin1String LineOrder(" ORDER BY LENGTH(NOTNO), NOTNO");

} // namespace

QString noteLineNumber(int index)
{
    // Three is a minimum width: 7 becomes "007", while 1000 keeps its four digits.
    return QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

QStringList noteLines(const QString &text)
{
    // "a\n\nb\n" splits into "a", "", "b" and ""; only the last piece is dropped, so the blank
    // line in the middle stays. An empty text splits into one empty piece and ends with no lines.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList readNote(Session &session, const NoteOwner &owner)
{
    const NoteRows rows = rowsOf(owner);
    platform::Query q(session.DBConn,
                      QLatin1String("SELECT YAZI FROM ") + rows.table + QLatin1String(" WHERE ") + rows.where + LineOrder);
    q.exec(rows.params);
    QStringList lines;
    while (q.next())
        lines << q.text(QStringLiteral("YAZI"));
    return lines;
}

void replaceNote(Session &session, const NoteOwner &owner, const QStringList &lines)
{
    const NoteRows rows = rowsOf(owner);
    // Opened before the delete, so that the old lines and the new ones change together or not at
    // all.
    platform::Transaction tx(session.DBConn);
    session.DBConn.exec(QLatin1String("DELETE FROM ") + rows.table + QLatin1String(" WHERE ") + rows.where, rows.params);

    const bool device = owner.isDevice();
    platform::Query insert(session.DBConn,
                           QLatin1String("INSERT INTO ") + rows.table
                               + (device ? QLatin1String(" (SISNO, YAZIKODU, NOTNO, YAZI, AKTAR, AKTAR2) "
                                                         "VALUES (:SISNO, :YAZIKODU, :NOTNO, :YAZI, :AKTAR, :AKTAR2)")
                                         : QLatin1String(" (YAZIKODU, NOTNO, YAZI, AKTAR, AKTAR2) "
                                                         "VALUES (:YAZIKODU, :NOTNO, :YAZI, :AKTAR, :AKTAR2)")));
    // Empty texts, not NULL: a split line or a default QString may be null.
    const QString empty = QStringLiteral("");
    // The NOTYAZ statement has no SISNO parameter to bind.
    if (device)
        insert.bind(QStringLiteral("SISNO"), owner.sisNo);
    // These values are the same for the whole note and are bound once; the loop relies on them
    // lasting from one exec() to the next and changes only NOTNO and YAZI.
    insert.bind(QStringLiteral("YAZIKODU"), owner.yaziKodu.isNull() ? empty : owner.yaziKodu)
        .bind(QStringLiteral("AKTAR"), empty)
        .bind(QStringLiteral("AKTAR2"), empty);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        insert.bind(QStringLiteral("NOTNO"), noteLineNumber(i)).bind(QStringLiteral("YAZI"), line.isNull() ? empty : line);
        insert.exec();
    }
    tx.commit();
}

int countNoteLines(Session &session, const NoteOwner &owner)
{
    const NoteRows rows = rowsOf(owner);
    // COUNT(*) gives a row even when nothing matches, so an owner without a note yields 0.
    return session.DBConn
        .scalar(QLatin1String("SELECT COUNT(*) FROM ") + rows.table + QLatin1String(" WHERE ") + rows.where, rows.params)
        .toInt();
}

} // namespace vexa::core
