/*
 * Decides what the current user may do and which codes and rows they may see, from rights tables
 * read afresh at each check. Menu and action checks settle the exemptions first, then look for a
 * row, and warn through `refuse`. Code checks and lookups send the administrator to the code table
 * and anyone else to their own rows, picked by KNO. The row filters read nothing themselves; they
 * are conditions for the caller's query to run.
 */
#include "core/rights/rights.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/db/query.h"


namespace vexa::core {

using platform::Query;
using platform::SqlCondition;

namespace {

bool isExempt(const Session &session, const QString &modul)
{
    return isAdministrator(session) || modul == QLatin1String("M_99");
}

// Returns false whatever `notify` says, so that a check can end in "found || refuse(...)" and warn
// only when nothing was found.
bool refuse(Notify notify, const QString &text)
{
    if (notify == Notify::Show)
        UyariGoster(text);
    return false;
}

bool hasRow(Session &session, const QString &table, const SqlCondition &condition)
{
    // `table` goes into the statement as text, while the values stay bound in `condition`; it has
    // to be a name from code, never typed input.
    return session.DBConn.scalar(QLatin1String("SELECT COUNT(*) FROM ") + table + condition.where(), condition.params())
               .toInt()
        > 0;
}

SqlCondition ownRows(const Session &session)
{
    return SqlCondition::equals(QStringLiteral("KNO"), session.KullaniciKodu);
}

/// Rows without a code in `column`, or with one the user holds in `table`.
/// ISNULL keeps the column's Turkish comparison on both servers.
SqlCondition codeFilter(const Session &session, const QString &alias, const QString &column, const QString &table,
                        const QString &heldColumn)
{
    if (isAdministrator(session))
        return {};
    const QString prefix = alias.trimmed();
    const QString qualified = prefix.isEmpty() ? column : prefix + QLatin1Char('.') + column;
    // Checked before it is built into the SQL, as a column name cannot be a bound parameter.
    SqlCondition::checkIdentifier(qualified);
    const SqlCondition own = ownRows(session);
    // Alias "S" with YETKIKODU gives ((ISNULL(S.YETKIKODU,'') = '') OR ...); the outer brackets
    // hold the OR together when the caller adds further conditions with AND. The parameters of
    // `own` must travel with its text.
    return SqlCondition(QStringLiteral("((ISNULL(%1,'') = '') OR (ISNULL(%1,'') IN (SELECT %2 FROM %3 WHERE %4)))")
                            .arg(qualified, heldColumn, table, own.sql()),
                        own.params());
}

const CodeRight &authorisationCodes()
{
    static const CodeRight right{QStringLiteral("OKOD"), QStringLiteral("OKOD"),
                                 SqlCondition::equals(QStringLiteral("FALAN"), QStringLiteral("YETKIKODU")),
                                 QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU")};
    return right;
}

} // namespace

bool isAdministrator(const Session &session)
{
    return session.KullaniciKodu == AdministratorUser;
}

bool MenuYetkisi(Session &session, const QString &modul, Notify notify)
{
    if (isExempt(session, modul))
        return true;
    Query q(session.DBConn, QStringLiteral("SELECT MENU_DEFINE FROM YETKI_FUNC WHERE KNO = :KNO AND MENU_DEFINE = :MODUL"));
    q.bind(QStringLiteral("KNO"), session.KullaniciKodu).bind(QStringLiteral("MODUL"), modul).exec();
    return q.next() || refuse(notify, NoRightWarning);
}

bool IslemYetkisi(Session &session, const QString &modul, const QString &islem, Notify notify)
{
    if (isExempt(session, modul))
        return true;
    Query q(session.DBConn, QStringLiteral("SELECT MODUL FROM YETKIH_FUNC WHERE KNO = :KNO AND MODUL = :MODUL\n"
                                           "AND YETKIKODU = :YETKIKODU"));
    q.bind(QStringLiteral("KNO"), session.KullaniciKodu)
        .bind(QStringLiteral("MODUL"), modul)
        .bind(QStringLiteral("YETKIKODU"), islem)
        .exec();
    return q.next() || refuse(notify, NoRightWarning);
}

bool IslemYetkisiKayit(Session &session, const QString &modul, const QString &islem, Notify notify,
                       const platform::Dataset &, const QString &, const QString &)
{
    return IslemYetkisi(session, modul, islem, notify);
}

bool documentAllowed(Session &session, const QString &modul, DocumentAccess access, Notify notify)
{
    // Each check may warn, but && stops at the first refusal, so the user sees one message. With
    // Create, a user who has the menu right but no INS row fails at the second check.
    return MenuYetkisi(session, modul, notify)
        && (access == DocumentAccess::Open || IslemYetkisi(session, modul, QStringLiteral("INS"), notify));
}

void requireDocumentRight(Session &session, const QString &modul, DocumentAccess access)
{
    // Warns before it throws, so whoever catches the Abort need not tell the user again.
    if (!documentAllowed(session, modul, access, Notify::Show))
        throw platform::Abort();
}

SqlCondition YetkiKoduFiltre(const Session &session, const QString &alias)
{
    return codeFilter(session, alias, QStringLiteral("YETKIKODU"), QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU"));
}

SqlCondition KasaKoduFiltre(const Session &session, const QString &alias)
{
    return codeFilter(session, alias, QStringLiteral("KASAKOD"), QStringLiteral("KULLANHK"), QStringLiteral("KASAKOD"));
}

bool userHoldsCode(Session &session, const CodeRight &right, const QString &code)
{
    // No administrator shortcut here, unlike the filters: user "99" needs a row as well.
    return hasRow(session, right.rightsTable, ownRows(session) && SqlCondition::equals(right.rightsColumn, code));
}

bool heldCodeCheck(Session &session, const CodeRight &right, const QString &code, Notify notify, const QString &unknown,
                   const QString &denied)
{
    if (code.trimmed().isEmpty())
        return true;
    // The administrator may have no rows of their own, so the code only has to exist among the
    // listed ones.
    if (isAdministrator(session))
        return hasRow(session, right.codeTable, right.listed && SqlCondition::equals(right.codeColumn, code))
            || refuse(notify, unknown);
    return userHoldsCode(session, right, code) || refuse(notify, denied);
}

CodeLookup codeRightLookup(const Session &session, const CodeRight &right)
{
    // The two tables may name the code column differently, so table, order and key change
    // together.
    if (isAdministrator(session))
        return {right.codeTable, right.listed, right.codeColumn, right.codeColumn};
    return {right.rightsTable, ownRows(session), right.rightsColumn, right.rightsColumn};
}

bool YetkiKoduKontrol(Session &session, const QString &code, Notify notify)
{
    return heldCodeCheck(session, authorisationCodes(), code, notify, QStringLiteral("Yetki kodu bulunamadı"),
                         QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur"));
}

CodeLookup YetkiKoduLookupAyarla(const Session &session)
{
    return codeRightLookup(session, authorisationCodes());
}

} // namespace vexa::core
