#include "quotations/boards/groupboard.h"

#include "core/dictionary/valuelookup.h"
#include "core/locks/recordkeylock.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "documents/documentsparameters.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "quotations/boards/boardparameters.h"
#include "quotations/records/quotationrecords.h"

#include <QSet>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Table = u"TEKLIF"_s;
const QString Key = u"FISNO"_s;
const QString Update = u"UPD"_s;

} // namespace

GroupStatusCodes GroupStatusCodes::read(core::Session &session)
{
    return {documents::parameters::ServiceQuotationState.read(session), parameters::GroupBoardWaitingCode.read(session),
            parameters::GroupBoardFinishedCode.read(session)};
}

QString teamText(double team)
{
    return QString::number(team, 'f', 0);
}

framework::SqlStatement groupColumnStatement(core::Session &session, const GroupColumn &column, const GroupStatusCodes &codes,
                                             const QString &displayColumn, const QString &sortColumn)
{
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
    statement.params = {{u"ARTKOD"_s, codes.artKod}, {u"BEKKOD"_s, codes.bekKod}, {u"BITKOD"_s, codes.bitKod}};
    const platform::SqlCondition rights = core::YetkiKoduFiltre(session, u"TEKLIF"_s);
    if (!rights.isEmpty()) {
        sql += u" AND ("_s + rights.sql() + u')';
        statement.params += rights.params();
    }
    if (!column.status.isEmpty()) {
        sql += u" AND TEKLIF.ISLAH = :ISLAH"_s;
        statement.params.append({u"ISLAH"_s, column.status});
        statement.params.append({u"EKIPNO"_s, teamText(0)});
    } else {
        statement.params.append({u"EKIPNO"_s, teamText(column.team)});
    }
    // The account's title is the statement's own column; the others the quotation's.
    sql += u" ORDER BY "_s + (sortColumn == u"FIRMA"_s ? sortColumn : u"TEKLIF."_s + sortColumn);
    if (sortColumn.compare(Key, Qt::CaseInsensitive) != 0)
        sql += u", TEKLIF.FISNO"_s;
    statement.sql = sql;
    return statement;
}

GroupBoardWrites::GroupBoardWrites(core::Session &session)
    : m_session(session)
{
}

template<typename Write>
bool GroupBoardWrites::guarded(const QList<BoardQuotation> &quotations, Write write)
{
    QSet<QString> modules;
    for (const BoardQuotation &quotation : quotations)
        modules.insert(quotationModule(quotation.fisTuru));
    for (const QString &module : std::as_const(modules))
        if (!core::IslemYetkisi(m_session, module, Update, core::Notify::Show))
            return false;
    // The locks go after the transaction's end, so another window finds the
    // quotation as written once it may take it.
    std::vector<std::unique_ptr<core::RecordKeyLock>> locks;
    for (const BoardQuotation &quotation : quotations) {
        locks.push_back(std::make_unique<core::RecordKeyLock>(m_session, Table, Key, quotation.fisno));
        if (!locks.back()->held())
            return false;
    }
    platform::Transaction tx(m_session.DBConn);
    write();
    tx.commit();
    return true;
}

bool GroupBoardWrites::drop(const BoardQuotation &quotation, const GroupTarget &target)
{
    return guarded({quotation}, [&] {
        TeklifAlanYaz(u"ISSIRANO"_s, 0, quotation.fisno);
        TeklifGrubaAta(target, quotation.fisno);
    });
}

bool GroupBoardWrites::reassign(const QList<BoardQuotation> &quotations, const GroupTarget &target)
{
    if (quotations.isEmpty())
        return true;
    return guarded(quotations, [&] {
        for (const BoardQuotation &quotation : quotations)
            TeklifGrubaAta(target, quotation.fisno);
    });
}

bool GroupBoardWrites::swapSequence(const BoardQuotation &a, const BoardQuotation &b)
{
    return guarded({a, b}, [&] {
        TeklifAlanYaz(u"ISSIRANO"_s, b.issirano, a.fisno);
        TeklifAlanYaz(u"ISSIRANO"_s, a.issirano, b.fisno);
    });
}

bool GroupBoardWrites::setUrgent(const BoardQuotation &quotation, const QString &value)
{
    return guarded({quotation}, [&] { TeklifAlanYaz(u"ACIL"_s, value, quotation.fisno); });
}

QList<int> GroupBoardWrites::numberSequence(const QList<BoardQuotation> &quotations)
{
    QHash<QString, bool> allowed;
    QList<int> changes;
    for (qsizetype i = 0; i < quotations.size(); ++i) {
        const BoardQuotation &quotation = quotations[i];
        const int number = int(i) + 1;
        if (quotation.issirano == number)
            continue;
        const QString module = quotationModule(quotation.fisTuru);
        if (!allowed.contains(module))
            allowed.insert(module, core::IslemYetkisi(m_session, module, Update, core::Notify::Silent));
        if (allowed.value(module))
            changes.append(int(i));
    }
    if (changes.isEmpty())
        return changes;
    platform::Transaction tx(m_session.DBConn);
    platform::Query update(m_session.DBConn, u"UPDATE TEKLIF SET ISSIRANO = :PARAM WHERE FISNO = :FISNO"_s);
    for (int i : std::as_const(changes))
        update.exec({{u"PARAM"_s, i + 1}, {Key, quotations[i].fisno}});
    tx.commit();
    return changes;
}

QString GroupBoardWrites::TeklifAlanAl(const QString &column, double fisno) const
{
    return core::DegerAl(m_session, Table, column.toUpper(), platform::SqlCondition::equals(Key, fisno));
}

void GroupBoardWrites::TeklifAlanYaz(const QString &column, const QVariant &value, double fisno)
{
    platform::SqlCondition::checkIdentifier(column);
    m_session.DBConn.exec(u"UPDATE TEKLIF SET %1 = :PARAM WHERE FISNO = :FISNO"_s.arg(column), {{u"PARAM"_s, value}, {Key, fisno}});
}

void GroupBoardWrites::TeklifGrubaAta(const GroupTarget &target, double fisno)
{
    const bool group = target.status.isEmpty();
    QString sql = u"UPDATE TEKLIF SET EKIPNO = :EKIPNO"_s;
    platform::SqlParams params{{u"EKIPNO"_s, teamText(group ? target.team : 0)}, {Key, fisno}};
    if (group && !target.tekn1.isEmpty()) {
        sql += u", HAZIRLAYAN = :HAZIRLAYAN"_s;
        params.append({u"HAZIRLAYAN"_s, target.tekn1});
    }
    if (group && !target.tekn2.isEmpty()) {
        sql += u", HAZIRLAYA2 = :HAZIRLAYAN2"_s;
        params.append({u"HAZIRLAYAN2"_s, target.tekn2});
    }
    if (target.team == 0) {
        sql += u", ISLAH = :ISLAH"_s;
        params.append({u"ISLAH"_s, target.status});
    }
    m_session.DBConn.exec(sql + u" WHERE FISNO = :FISNO"_s, params);
}

} // namespace vexa::quotations
