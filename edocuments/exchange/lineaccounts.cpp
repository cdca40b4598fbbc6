#include "edocuments/exchange/lineaccounts.h"

#include "core/session/session.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

QString stmuhkodual(core::Session &session, const QString &cStokKod, const QString &cTYPE)
{
    const char *column = cTYPE == u"1"_s ? "MUHKODUA" : cTYPE == u"8"_s ? "MUHKODUS" : nullptr;
    if (!column)
        return {};
    return session.DBConn
        .scalar(u"SELECT %1 FROM STOK WHERE STOKKOD = :STOKKOD"_s.arg(QLatin1String(column)),
                {{u"STOKKOD"_s, cStokKod}})
        .toString();
}

QString stmuhkodualkdv(core::Session &session, const QString &cTYPE, double nKdv)
{
    return session.DBConn
        .scalar(u"SELECT HESAPKODU FROM XMLKDV WHERE KDVORAN = :KDVORAN AND FISTIPI = :FISTIPI"_s,
                {{u"KDVORAN"_s, nKdv}, {u"FISTIPI"_s, cTYPE}})
        .toString();
}

LineAccounts::LineAccounts(core::Session &session, const QString &type)
    : m_session(session)
    , m_type(type)
{
}

QString LineAccounts::item(const QString &stockCode)
{
    auto found = m_items.constFind(stockCode);
    if (found == m_items.cend())
        found = m_items.insert(stockCode, stmuhkodual(m_session, stockCode, m_type));
    return *found;
}

QString LineAccounts::vat(double rate)
{
    auto found = m_rates.constFind(rate);
    if (found == m_rates.cend())
        found = m_rates.insert(rate, stmuhkodualkdv(m_session, m_type, rate));
    return *found;
}

} // namespace vexa::edocuments
