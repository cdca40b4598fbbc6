#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

struct HistoryKind;

/// What the change-history list is asked for: the days from `firstDay` to
/// `lastDay`, the kinds of record, optionally one kind of change (LOGTIP
/// "I", "U" or "D") and one user.
struct HistoryListFilter
{
    QDate firstDay;
    QDate lastDay;
    QList<const HistoryKind *> kinds;
    QString logTip;
    QString user;
};

/// The list's one statement: a UNION ALL of a branch per chosen kind whose
/// history table the firm has, every column cast to one type in all of them
/// and every constant bound, under the filter (never the quotation
/// revisions, LOGTIP "R"; LOGTARIH from the first day's start to the end of
/// the last day), in the order ISLEM, LOGTARIH. None when no chosen kind
/// has its history table.
std::optional<framework::SqlStatement> historyListStatement(platform::Database &db, const HistoryListFilter &filter);

} // namespace vexa::shell
