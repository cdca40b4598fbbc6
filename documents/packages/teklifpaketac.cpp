/*
 * Expands the package lines of a quotation into component lines. The package lines are read into
 * memory first; then the components of each are read from STOKPAKET and inserted into TEKHAR one
 * by one. The column lists at the top drive both the SELECT and the INSERT, so a column added to
 * one of them is read and written alike. Nothing here looks for component lines written earlier,
 * so a second run on the same quotation adds another set.
 */
#include "documents/packages/teklifpaketac.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/db/query.h"

#include <QList>
#include <QStringList>

namespace vexa::documents {

namespace {

// Columns a component line takes unchanged from its package line.
const QStringList inherited{QStringLiteral("FISTURU"), QStringLiteral("TARIH"),    QStringLiteral("DOVKOD"),
                            QStringLiteral("ISKONTO"), QStringLiteral("ISKONTO2"), QStringLiteral("ISKONTO3"),
                            QStringLiteral("OZELKOD"), QStringLiteral("FOZELKOD"), QStringLiteral("ACIKLAMA"),
                            QStringLiteral("MD"),      QStringLiteral("KDVDAH"),   QStringLiteral("FATTAR"),
                            QStringLiteral("SIPTAR"),  QStringLiteral("TESLIMTAR"), QStringLiteral("ODEMETAR")};
// Prices of one unit: multiplied by the component's share, then divided by its quantity.
const QStringList unitPrices{QStringLiteral("FIYAT"), QStringLiteral("NETFIYAT"), QStringLiteral("NETFIYATD")};
// Totals of the whole line: multiplied by the share only, as the package line's quantity is
// already in them.
const QStringList amounts{QStringLiteral("TUTAR"),   QStringLiteral("TUTARTL"),  QStringLiteral("INDIRIM"),
                          QStringLiteral("NETTUTAR"), QStringLiteral("INDIRIMD"), QStringLiteral("NETTUTARD")};

// Filled by position from the query below, so the order of the fields must stay stock, unit,
// quantity, share.
struct Component
{
    QString stock;
    QString unit;
    double quantity = 0;
    // A plain factor, not a percentage: 0.25 gives the component a quarter of the package line's
    // amounts.
    double share = 0;
};

} // namespace

void TeklifPaketAc(core::Session &session, double fisno)
{
    platform::Database &db = session.DBConn;
    const int decimals = session.slot<core::Formats>().CarDec;

    QStringList lineColumns = inherited + unitPrices + amounts;
    lineColumns << QStringLiteral("REFNO") << QStringLiteral("MIKTAR") << QStringLiteral("KDV");
    QList<QVariantMap> packageLines;
    {
        // The first column takes its "H." from the text and the others from the separator, so that
        // no name can clash with a column of STOK.
        platform::Query q(db, QStringLiteral("SELECT H.%1 FROM TEKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                                             "WHERE H.FISNO = :FISNO AND S.STOKTIPI = 'P' ORDER BY H.REFNO")
                                  .arg(lineColumns.join(QStringLiteral(", H."))));
        q.bind(QStringLiteral("FISNO"), fisno).exec();
        while (q.next()) {
            QVariantMap line;
            for (const QString &c : lineColumns)
                line.insert(c, q.value(c));
            packageLines << line;
        }
    }

    // The inserts go into the table the first query read. As that list is already complete, a
    // component that is itself a package is not expanded in this run.
    for (const QVariantMap &line : packageLines) {
        QList<Component> components;
        {
            // The package's stock code is found through the line's key, since STOKKOD is not among
            // the columns read above. The outer join keeps a component that has no stock card; its
            // unit is then null.
            platform::Query q(db, QStringLiteral("SELECT P.ALTSTOKKOD, S.BIRIM, P.MIKTAR, P.ORAN FROM STOKPAKET P "
                                                 "LEFT OUTER JOIN STOK S ON S.STOKKOD = P.ALTSTOKKOD "
                                                 "WHERE P.STOKKOD = (SELECT STOKKOD FROM TEKHAR WHERE REFNO = :REFNO) "
                                                 "ORDER BY P.ALTSTOKKOD"));
            q.bind(QStringLiteral("REFNO"), line.value(QStringLiteral("REFNO"))).exec();
            while (q.next()) {
                components.append({q.text(QStringLiteral("ALTSTOKKOD")), q.text(QStringLiteral("BIRIM")),
                                   q.number(QStringLiteral("MIKTAR")), q.number(QStringLiteral("ORAN"))});
            }
        }
        for (const Component &c : components) {
            platform::SqlParams p;
            for (const QString &col : inherited)
                p.append({col, line.value(col)});
            for (const QString &col : unitPrices) {
                // With a package line of 3 at 100, a component of quantity 2 and share 0.25 gets
                // the price 100 * 0.25 / 2 = 12.5. Its line quantity is 3 * 2 = 6 and its amount
                // 300 * 0.25 = 75, which agrees with 6 * 12.5.
                const double price = c.quantity == 0 ? 0.0 : line.value(col).toDouble() * c.share / c.quantity;
                p.append({col, core::Yuvarla(decimals, price)});
            }
            for (const QString &col : amounts)
                p.append({col, core::Yuvarla(decimals, line.value(col).toDouble() * c.share)});
            p.append({QStringLiteral("REFNO"), core::NoAl(session, QStringLiteral("TEKHARREFNO"), QStringLiteral("TEKHAR"),
                                                          QStringLiteral("REFNO"))});
            p.append({QStringLiteral("FISNO"), fisno});
            p.append({QStringLiteral("REFNOK"), line.value(QStringLiteral("REFNO"))});
            p.append({QStringLiteral("STOKKOD"), c.stock});
            p.append({QStringLiteral("MIKTAR"), line.value(QStringLiteral("MIKTAR")).toDouble() * c.quantity});
            p.append({QStringLiteral("BIRIM"), c.unit});
            p.append({QStringLiteral("BCARPAN"), 1.0});
            // Rounded by TamYuvarla, so the CarDec decimals used for prices and amounts do not
            // apply here.
            p.append({QStringLiteral("KDV"), double(core::TamYuvarla(line.value(QStringLiteral("KDV")).toDouble()))});
            QStringList names;
            for (const platform::SqlParam &sp : p)
                names << sp.name;
            // Parameters are named after their columns, giving (A,B) VALUES (:A,:B); a column may
            // therefore be appended to the list only once.
            db.exec(QStringLiteral("INSERT INTO TEKHAR (%1) VALUES (:%2)")
                        .arg(names.join(QLatin1Char(',')), names.join(QStringLiteral(",:"))),
                    p);
        }
    }
}

} // namespace vexa::documents
