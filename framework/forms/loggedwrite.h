#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// The row a model stores or deletes in a transaction of its own (when no
/// record editor runs one for it): the row of `table` that `key` selects,
/// and what the log is told of a database failure ("Bordro kaydedilemedi").
struct LoggedRow
{
    QString table;
    platform::SqlCondition key;
    QString failureNote;
};

/// The model's checks (`check`: a refusal told by it and thrown as Abort),
/// then on the session's connection in one transaction `write` between the
/// row's history entries: "U" before the write when the row is stored, "I"
/// after it when it was not. A UserError is told as it stands, with its
/// caption or "Uyarı"; a DbError is logged and warned "Kayıt işlemi
/// tamamlanamadı" with its text. Returns whether the save committed.
bool saveLogged(core::Session &session, const LoggedRow &row, const std::function<void()> &check,
                const std::function<void(platform::Database &)> &write);

/// The model's checks, then in one transaction the row's "D" history entry
/// and `erase`. A UserError or DbError is warned "İptal işlemi
/// tamamlanamadı" with its text (a DbError also logged). Returns whether
/// the delete committed.
bool removeLogged(core::Session &session, const LoggedRow &row, const std::function<void()> &check,
                  const std::function<void(platform::Database &)> &erase);

} // namespace vexa::framework
