#include "invoicing/documents/bulklinefill.h"

#include "invoicing/documents/stockdocument.h"

#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

BulkLineFill::BulkLineFill(StockDocument &document, const QStringList &items)
    : m_document(document)
{
    auto read = std::make_unique<QHash<QString, StockDocument::BulkItem>>();
    QVariantList codes;
    QSet<QString> seen;
    for (const QString &code : items)
        if (!code.isEmpty() && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    if (!codes.isEmpty()) {
        const platform::SqlCondition ofItems = platform::SqlCondition::in(u"STOKKOD"_s, codes);
        platform::Query rows(document.m_session.DBConn,
                             u"SELECT STOKKOD, CINSI, KDV, AKUGUC, AKUADET, KAPASITE FROM STOK"_s + ofItems.where());
        rows.exec(ofItems.params());
        while (rows.next())
            read->insert(rows.value(0).toString(),
                         {rows.value(1).toString(), rows.value(2), rows.value(3), rows.value(4), rows.value(5)});
    }
    document.m_bulkTakesName = document.linesTakeItemName();
    document.m_bulkItems = std::move(read);
}

BulkLineFill::~BulkLineFill()
{
    m_document.m_bulkItems.reset();
    try {
        m_document.loadItems();
    } catch (const std::exception &) {
        // Only the names the lines show; they are read again with the next line.
    }
}

} // namespace vexa::invoicing
