/*
 * Stores or deletes one row together with its history entry in a single transaction. The model's
 * checks run before the transaction opens, and the commit is the last step, so a throw on the way
 * skips it. A UserError or DbError is shown to the user and becomes false; exceptions of unrelated
 * types reach the caller.
 */
#include "framework/forms/loggedwrite.h"

#include "core/history/recordhistory.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

// Turns an Abort into false and lets other exceptions through. An empty function would throw too,
// so callers must pass a callable.
bool checked(const std::function<void()> &check)
{
    try {
        check();
    } catch (const platform::Abort &) {
        return false;
    }
    return true;
}

} // namespace

bool saveLogged(core::Session &session, const LoggedRow &row, const std::function<void()> &check,
                const std::function<void(platform::Database &)> &write)
{
    if (!checked(check))
        return false;
    platform::Database &db = session.DBConn;
    try {
        platform::Transaction tx(db);
        // Asked before the write, since afterwards the row would be found in both cases.
        const bool stored
            = db.scalar(u"SELECT COUNT(*) FROM "_s + row.table + row.key.where(), row.key.params()).toInt() > 0;
        // The "U" entry is made while the table still holds the old values; an "I" entry has to
        // wait until the row exists.
        if (stored)
            core::KayitLoglaConn(session, db, row.table, row.key, {}, u"U"_s, 0);
        write(db);
        if (!stored)
            core::KayitLoglaConn(session, db, row.table, row.key, {}, u"I"_s, 0);
        tx.commit();
    } catch (const platform::UserError &e) {
        core::MesajGoster(e.text(), e.caption().isEmpty() ? u"Uyarı"_s : e.caption(), core::MesajTipi::Tamam);
        return false;
    } catch (const platform::DbError &e) {
        // The log gets the error's details, the user only its text.
        qWarning().noquote() << row.failureNote + u':' << e.details();
        core::UyariGoster(u"Kayıt işlemi tamamlanamadı\r\n\r\n"_s + e.text());
        return false;
    }
    return true;
}

bool removeLogged(core::Session &session, const LoggedRow &row, const std::function<void()> &check,
                  const std::function<void(platform::Database &)> &erase)
{
    if (!checked(check))
        return false;
    platform::Database &db = session.DBConn;
    try {
        platform::Transaction tx(db);
        // Logged first, while the row can still be read.
        core::KayitLoglaConn(session, db, row.table, row.key, {}, u"D"_s, 0);
        erase(db);
        tx.commit();
    } catch (const platform::UserError &e) {
        core::UyariGoster(u"İptal işlemi tamamlanamadı\r\n\r\n"_s + e.text());
        return false;
    } catch (const platform::DbError &e) {
        qWarning().noquote() << row.failureNote + u':' << e.details();
        core::UyariGoster(u"İptal işlemi tamamlanamadı\r\n\r\n"_s + e.text());
        return false;
    }
    return true;
}

} // namespace vexa::framework
