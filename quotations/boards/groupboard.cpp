/*
 * Lists the columns of the group board and writes the changes made on it. groupColumnStatement
 * selects the quotations of one group or status, while GroupBoardWrites turns the board's
 * quotations into framework records and passes them to m_writes, directly or through guarded().
 * Drops and reassignments both end in TeklifGrubaAta, which sets EKIPNO through teamText, the same
 * text form the statement compares with, so a moved quotation is found again under its new column.
 */
#include "quotations/boards/groupboard.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "documents/documentsparameters.h"
#include "platform/db/sqlcondition.h"
#include "quotations/boards/boardparameters.h"
#include "quotations/records/quotationrecords.h"


using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Table = u"TEKLIF"_s;
const QString Key = u"FISNO"_s;

} // namespace

GroupStatusCodes GroupStatusCodes::read(core::Session &session)
{
    // Filled by position in the order artKod, bekKod, bitKod; all three are strings, so a swapped
    // pair would still compile.
    return {documents::parameters::ServiceQuotationState.read(session), parameters::GroupBoardWaitingCode.read(session),
            parameters::GroupBoardFinishedCode.read(session)};
}

QString teamText(double team)
{
    // Fixed notation without decimals: 1234567 gives "1234567", where the default format would
    // give "1.23457e+06" and match no EKIPNO.
    return QString::number(team, 'f', 0);
}

framework::SqlStatement groupColumnStatement(core::Session &session, const GroupColumn &column, const GroupStatusCodes &codes,
                                             const QString &displayColumn, const QString &sortColumn)
{
    // Sorting by FIRMA needs `displayColumn` to be FIRMA as well, since the title is joined and
    // named only then.
    platform::SqlCondition::checkIdentifier(sortColumn);
    const bool titles = displayColumn == u"FIRMA"_s;
    framework::SqlStatement statement;
    QString sql = u"SELECT TEKLIF.*"_s;
    if (titles)
        sql += u", A.FIRMA AS FIRMA"_s;
    sql += u" FROM TEKLIF"_s;
    if (titles)
        sql += u" LEFT JOIN KART A ON A.KODU = TEKLIF.KODU"_s;
    // A quotation of no group has an empty or null EKIPNO, which counts as 0.
    sql += u" WHERE COALESCE(NULLIF(TEKLIF.EKIPNO, ''), '0') = :EKIPNO"_s
           u" AND (TEKLIF.ISLAH = :ARTKOD OR TEKLIF.ISLAH = :BEKKOD OR TEKLIF.ISLAH = :BITKOD)"_s;
    // This assignment replaces the whole list, so it has to stay ahead of the appends below;
    // EKIPNO, already named in the SQL, is bound further down.
    statement.params = {{u"ARTKOD"_s, codes.artKod}, {u"BEKKOD"_s, codes.bekKod}, {u"BITKOD"_s, codes.bitKod}};
    const platform::SqlCondition rights = core::YetkiKoduFiltre(session, u"TEKLIF"_s);
    // The brackets keep an OR inside the rights condition from loosening the conditions before it.
    if (!rights.isEmpty()) {
        sql += u" AND ("_s + rights.sql() + u')';
        statement.params += rights.params();
    }
    // A status column ignores `team` and asks for EKIPNO "0". Its status is added to the
    // three-code condition, so a status outside those codes lists nothing.
    if (!column.status.isEmpty()) {
        sql += u" AND TEKLIF.ISLAH = :ISLAH"_s;
        statement.params.append({u"ISLAH"_s, column.status});
        statement.params.append({u"EKIPNO"_s, teamText(0)});
    } else {
        statement.params.append({u"EKIPNO"_s, teamText(column.team)});
    }
    // The account's title is the statement's own column; the others the quotation's.
    sql += u" ORDER BY "_s + (sortColumn == u"FIRMA"_s ? sortColumn : u"TEKLIF."_s + sortColumn);
    // Quotations with equal sort values keep a fixed order by number; FISNO is not named twice
    // when it is the sort column itself.
    if (sortColumn.compare(Key, Qt::CaseInsensitive) != 0)
        sql += u", TEKLIF.FISNO"_s;
    statement.sql = sql;
    return statement;
}

GroupBoardWrites::GroupBoardWrites(core::Session &session)
    : m_writes(session, Table, Key)
{
}

namespace {

framework::BoardRecord recordOf(const BoardQuotation &quotation)
{
    return {quotation.fisno, quotationModule(quotation.fisTuru), quotation.issirano};
}

QList<framework::BoardRecord> recordsOf(const QList<BoardQuotation> &quotations)
{
    // Order and length follow the input, because numberSequence answers with places in this list,
    // which the caller reads against its own.
    QList<framework::BoardRecord> records;
    for (const BoardQuotation &quotation : quotations)
        records << recordOf(quotation);
    return records;
}

} // namespace

bool GroupBoardWrites::guarded(const QList<BoardQuotation> &quotations, const std::function<void()> &write)
{
    return m_writes.guarded(recordsOf(quotations), write);
}

bool GroupBoardWrites::drop(const BoardQuotation &quotation, const GroupTarget &target)
{
    // Both updates run in one guarded write, so a quotation cannot keep its old place number in a
    // new group. TeklifGrubaAta leaves ISSIRANO alone, which is why reassign() keeps the sequence.
    return guarded({quotation}, [&] {
        m_writes.setColumn(u"ISSIRANO"_s, 0, quotation.fisno);
        TeklifGrubaAta(target, quotation.fisno);
    });
}

bool GroupBoardWrites::reassign(const QList<BoardQuotation> &quotations, const GroupTarget &target)
{
    // An empty panel counts as done, without entering the guard.
    if (quotations.isEmpty())
        return true;
    return guarded(quotations, [&] {
        for (const BoardQuotation &quotation : quotations)
            TeklifGrubaAta(target, quotation.fisno);
    });
}

bool GroupBoardWrites::swapSequence(const BoardQuotation &a, const BoardQuotation &b)
{
    return m_writes.swapSequence(recordOf(a), recordOf(b), u"ISSIRANO"_s);
}

bool GroupBoardWrites::setUrgent(const BoardQuotation &quotation, const QString &value)
{
    return guarded({quotation}, [&] { m_writes.setColumn(u"ACIL"_s, value, quotation.fisno); });
}

QList<int> GroupBoardWrites::numberSequence(const QList<BoardQuotation> &quotations)
{
    return m_writes.numberSequence(recordsOf(quotations), u"ISSIRANO"_s);
}

QString GroupBoardWrites::TeklifAlanAl(const QString &column, double fisno) const
{
    return m_writes.columnOf(column, fisno);
}

// Checks no right, takes no lock and opens no transaction of its own, so it must be called from
// within guarded().
void GroupBoardWrites::TeklifGrubaAta(const GroupTarget &target, double fisno)
{
    const bool group = target.status.isEmpty();
    QString sql = u"UPDATE TEKLIF SET EKIPNO = :EKIPNO"_s;
    // For team 7 with tekn1 "P1" and no tekn2, EKIPNO becomes "7" and HAZIRLAYAN "P1", while
    // HAZIRLAYA2 keeps its value: an empty preparer never clears a stored one. `Key` also serves
    // as the parameter name and must match :FISNO in the WHERE below.
    platform::SqlParams params{{u"EKIPNO"_s, teamText(group ? target.team : 0)}, {Key, fisno}};
    if (group && !target.tekn1.isEmpty()) {
        sql += u", HAZIRLAYAN = :HAZIRLAYAN"_s;
        params.append({u"HAZIRLAYAN"_s, target.tekn1});
    }
    if (group && !target.tekn2.isEmpty()) {
        sql += u", HAZIRLAYA2 = :HAZIRLAYAN2"_s;
        params.append({u"HAZIRLAYAN2"_s, target.tekn2});
    }
    // Joining a numbered group leaves the quotation's status as it is; a status column, whose team
    // is 0, writes its own code.
    if (target.team == 0) {
        sql += u", ISLAH = :ISLAH"_s;
        params.append({u"ISLAH"_s, target.status});
    }
    m_writes.session().DBConn.exec(sql + u" WHERE FISNO = :FISNO"_s, params);
}

} // namespace vexa::quotations
