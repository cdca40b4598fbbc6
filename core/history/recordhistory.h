#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>
#include <functional>
#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

class Session;

/// Asks the user for the note of a history entry (caption, prompt); nothing
/// when the user cancels. The framework passes its required multi-line input
/// box.
using NoteQuestion = std::function<std::optional<QString>(const QString &caption, const QString &prompt)>;

/// Whether the dictionary marks `table` for history (YDOSYAL.LOGDOSYA "E").
bool isLogged(platform::Database &db, const QString &table);

/// Copies the rows of `table` that `condition` selects into its history
/// table <table>_LOG, when the dictionary marks the table for history
/// (YDOSYAL.LOGDOSYA "E"), with a new LOGREFNO, `logRefNoUst`, the user, the
/// server's time, `logTip` ("I" after an insert, "U" before an update, "D"
/// before a delete, "R" a quotation revision) and the note.
///
/// The child tables of the dictionary (YDOSYAL.RLTNDOSYA) follow: for each
/// header row, the child rows carrying that header's key (and meeting
/// `childCondition` when it is given) are logged under the header's new
/// LOGREFNO, each child row once under its own header; so do the lines its
/// subsystems registered as following the table (HistoryRules: the stock
/// lines of a waybill by IFISNO). A table without a key in the dictionary
/// hands its children `childCondition`, or `condition` when that is empty.
///
/// With `askNote`, the note is asked first ("Revizyon Açıklaması"); a
/// cancelled or blank note writes nothing. A table registered with a note
/// of its own (a quotation's REVACIK) stores that as the note. Returns false when nothing was to be written (not
/// marked, or no note); database errors pass to the caller. The writes run
/// in one transaction, nested in the caller's.
bool KayitLoglaConn(Session &session, platform::Database &connection, const QString &table,
                    const platform::SqlCondition &condition, const platform::SqlCondition &childCondition,
                    const QString &logTip, double logRefNoUst, const NoteQuestion &askNote = {});

/// KayitLoglaConn on the session's connection.
bool KayitLogla(Session &session, const QString &table, const platform::SqlCondition &condition,
                const platform::SqlCondition &childCondition, const QString &logTip, double logRefNoUst,
                const NoteQuestion &askNote = {});

} // namespace vexa::core
