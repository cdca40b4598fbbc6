/*
 * Builds the SELECT that fills one column of the approval board, and works out for a single
 * quotation which column key it stands under. Both turn on the pending code "-": such a step is
 * placed by its person, any other step by its code.
 */
#include "quotations/boards/approvalboard.h"

#include "documents/approvals/approvalchain.h"
#include "platform/db/sqlcondition.h"
#include "quotations/save/quotationgates.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

framework::SqlStatement approvalColumnStatement(const ApprovalColumn &column, const QString &displayColumn,
                                                const QString &sortColumn)
{
    // The sort column is joined into ORDER BY as text, where no parameter can stand, so it is
    // checked before any SQL is built.
    platform::SqlCondition::checkIdentifier(sortColumn);
    const QString code = column.code.trimmed();
    const bool byBlock = code == PendingOrderCode;
    const bool titles = displayColumn == u"FIRMA"_s;
    framework::SqlStatement statement;
    QString sql = u"SELECT T.FISNO, T.KODU, T.TARIH, T.EVRAKNO"_s;
    if (titles)
        sql += u", A.FIRMA AS FIRMA"_s;
    sql += u" FROM TEKLIF T JOIN KAYITONAYVIEW K ON K.KAYITNO = T.FISNO"_s;
    // The account (one row by its key, none for a missing one) is joined
    // once, not looked up row by row.
    if (titles || byBlock)
        sql += u" LEFT JOIN KART A ON A.KODU = T.KODU"_s;
    sql += u" WHERE K.DOSYA = :DOSYA AND K.ONAYKOD = :ONAYKOD"_s;
    statement.params.append({u"DOSYA"_s, u"TEKLIF"_s});
    if (!code.isEmpty()) {
        statement.params.append({u"ONAYKOD"_s, code});
        // COALESCE keeps accounts with a null SEVKENGEL, and quotations whose account is missing,
        // in the "rest" column; a bare <> 'E' would drop them from both.
        if (byBlock)
            sql += column.blockedAccounts ? u" AND COALESCE(A.SEVKENGEL, '') = 'E'"_s : u" AND COALESCE(A.SEVKENGEL, '') <> 'E'"_s;
    } else {
        statement.params.append({u"ONAYKOD"_s, PendingApprovalCode});
        if (!column.approver.isEmpty()) {
            sql += u" AND K.PKODU = :PKODU"_s;
            statement.params.append({u"PKODU"_s, column.approver});
        } else {
            // Still a valid statement with its parameters bound, but one that returns no rows.
            sql += u" AND 1 = 2"_s;
        }
    }
    sql += u" ORDER BY T."_s + sortColumn;
    if (sortColumn.compare(u"FISNO"_s, Qt::CaseInsensitive) != 0)
        sql += u", T.FISNO"_s;
    statement.sql = sql;
    return statement;
}

ApprovalColumnKey approvalColumnKeyOf(core::Session &session, double fisno)
{
    const std::optional<documents::ApprovalRow> latest = approvalChain(session, fisno).latest();
    if (!latest)
        return {};
    // A "-" row of person P1 gives {P1, empty}; an "SB" row gives {empty, SB}.
    if (latest->ONAYKOD.trimmed() == PendingApprovalCode)
        return {latest->PKODU, QString()};
    return {QString(), latest->ONAYKOD};
}

} // namespace vexa::quotations
