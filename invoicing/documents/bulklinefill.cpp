#include "invoicing/documents/bulklinefill.h"

#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingparameters.h"

#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

BulkLineFill::BulkLineFill(StockDocument &document, const QStringList &items)
    : m_document(document)
{
    auto bulk = std::make_unique<StockDocument::BulkFill>();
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
            bulk->items.insert(rows.value(0).toString(),
                         {rows.value(1).toString(), rows.value(2), rows.value(3), rows.value(4), rows.value(5)});
        // The items' units as the line check would find them, one by one.
        platform::Query units(document.m_session.DBConn, u"SELECT STOKKOD, BIRIM, BCARPAN FROM STOKBIRIM"_s + ofItems.where());
        units.exec(ofItems.params());
        while (units.next()) {
            bool number = false;
            const double factor = units.value(2).toDouble(&number);
            bulk->unitFactors.insert(units.value(0).toString() + u'\t' + units.value(1).toString(),
                                     !units.value(2).isNull() && number ? factor : 1.0);
        }
    }
    bulk->takesName = document.linesTakeItemName();
    bulk->pricesIncludeVat = parameters::PricesIncludeVat.read(document.m_session);
    bulk->heldLines = std::make_unique<platform::HeldControls>(document.lines);
    document.m_bulk = std::move(bulk);
}

BulkLineFill::~BulkLineFill()
{
    // The items first, while the lines are held: when the hold ends, their
    // lookup fields fill once, with the names read.
    try {
        m_document.loadItems();
    } catch (const std::exception &) {
        // Only the names the lines show; they are read again with the next line.
    }
    m_document.m_bulk.reset();
}

} // namespace vexa::invoicing
