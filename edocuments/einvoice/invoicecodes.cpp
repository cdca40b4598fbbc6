#include "edocuments/einvoice/invoicecodes.h"

#include "core/session/session.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

QString StoredInvoiceCodes::unitCode(const QString &unit)
{
    if (const auto found = m_units.constFind(unit); found != m_units.cend())
        return *found;
    const QString code =
        m_session.DBConn.scalar(u"SELECT BIRIMEF FROM STOKBIRIMEF WHERE BIRIM = :BIRIM"_s, {{u"BIRIM"_s, unit}})
            .toString()
            .trimmed();
    m_units.insert(unit, code);
    return code;
}

QString StoredInvoiceCodes::buyersItemCode(const QString &account, const QString &stockCode)
{
    const QString key = account + QChar(0) + stockCode;
    if (const auto found = m_items.constFind(key); found != m_items.cend())
        return *found;
    const QString code = m_session.DBConn
                             .scalar(u"SELECT H.STOKKODK FROM STOKDEFM M JOIN STOKDEFH H ON H.FISNO = M.FISNO "
                                     "WHERE M.KODU = :KODU AND H.STOKKOD = :STOKKOD ORDER BY H.REFNO"_s,
                                     {{u"KODU"_s, account}, {u"STOKKOD"_s, stockCode}})
                             .toString();
    m_items.insert(key, code);
    return code;
}

} // namespace vexa::edocuments
