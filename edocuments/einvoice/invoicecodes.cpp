/*
 * Answers a document's code questions from the mappings and keeps the replies.
 */
#include "edocuments/einvoice/invoicecodes.h"

#include "edocuments/common/codemappings.h"

namespace vexa::edocuments {

QString MappedInvoiceCodes::unitCode(const QString &unit)
{
    if (const auto found = m_units.constFind(unit); found != m_units.cend())
        return *found;
    // An empty code is kept as well, so an unmapped unit is not asked again.
    const QString code = BirimKodu(m_session, unit).trimmed();
    m_units.insert(unit, code);
    return code;
}

QString MappedInvoiceCodes::buyersItemCode(const QString &account, const QString &stockCode)
{
    // The null character keeps pairs apart: "A1" with "2" and "A" with "12" would otherwise share
    // a key.
    const QString key = account + QChar(0) + stockCode;
    if (const auto found = m_items.constFind(key); found != m_items.cend())
        return *found;
    const QString code = AliciStokKod(m_session, account, stockCode);
    m_items.insert(key, code);
    return code;
}

} // namespace vexa::edocuments
