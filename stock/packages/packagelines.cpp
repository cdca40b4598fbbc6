/*
 * Copies the stored rows of a package into a document through a DocumentLineSink. The rows are
 * read into Component values first, then each one is appended, filled and posted in turn. The
 * document is totalled once, after the last line, and not at all when the package has no rows.
 */
#include "stock/packages/packagelines.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/lines/documentlinesink.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

struct Component
{
    QString code;
    QString unit;
    QString currency;
    double vat = 0;
    double quantity = 0;
    double price = 0;
};

} // namespace

int addPackageLines(platform::Database &db, DocumentLineSink &sink, const QString &package)
{
    // The left join keeps a package row whose component has no STOK card, so it still becomes a
    // line. ALTSTOKKOD settles the order of rows with equal SIRANO.
    platform::Query q(db, u"SELECT P.ALTSTOKKOD, S.BIRIM, S.KDV, S.SATPCNS, P.MIKTAR, P.FIYAT FROM STOKPAKET P "
                          "LEFT OUTER JOIN STOK S ON S.STOKKOD = P.ALTSTOKKOD "
                          "WHERE P.STOKKOD = :STOKKOD ORDER BY P.SIRANO, P.ALTSTOKKOD"_s);
    q.bind(u"STOKKOD"_s, package).exec();
    QList<Component> components;
    while (q.next())
        components.append({q.text(u"ALTSTOKKOD"_s), q.text(u"BIRIM"_s), q.text(u"SATPCNS"_s), q.number(u"KDV"_s),
                           q.number(u"MIKTAR"_s), q.number(u"FIYAT"_s)});
    // The statement is done before the document's own logic reads anything.
    q.finish();
    for (const Component &c : components) {
        // The line must exist with its defaults before the fields are set, or the defaults would
        // replace the package's values. The sink decides which of the two field orders applies.
        sink.appendLine(c.code);
        if (sink.componentFields() == DocumentLineSink::ComponentFields::VatPriceQuantityUnitCurrency) {
            sink.setNumber(LineNumber::KDV, c.vat);
            sink.setNumber(LineNumber::FIYAT, c.price);
            sink.setNumber(LineNumber::MIKTAR, c.quantity);
            sink.setText(LineText::BIRIM, c.unit);
            sink.setText(LineText::DOVKOD, c.currency);
        } else {
            sink.setNumber(LineNumber::FIYAT, c.price);
            sink.setText(LineText::DOVKOD, c.currency);
            sink.setNumber(LineNumber::MIKTAR, c.quantity);
            sink.setText(LineText::BIRIM, c.unit);
        }
        sink.postLine();
    }
    if (!components.isEmpty())
        sink.retotal();
    return int(components.size());
}

} // namespace vexa::stock
