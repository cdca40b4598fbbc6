/*
 * Checks which records the lookup of a document line's column offers. The helper listed() asks
 * slipLineLookup() for a table, a key and a filter, runs them as a query and returns the keys, so
 * the tests see what a user could choose. The result depends on the column, the document's object
 * code, the line's stock item, the session's parameters and the code columns handed in, and each
 * test varies some of these.
 */
#include "invoicing/documents/slipcodecolumns.h"
#include "invoicing/documents/stockdocument.h"

#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

class SlipLookups : public vexa::testing::SessionTest
{
protected:
    /// The key values the lookup of `column` lists, in key order.
    QStringList listed(const char *column, const char *objectCode = "0050", const char *stock = "VIDA",
                       std::span<const invoicing::SlipCodeColumn> columns = invoicing::slipCodeColumns())
    {
        // The columns are passed as a span, which owns nothing, so a document whose codeColumns()
        // is used must outlive the call.
        const auto lookup = invoicing::slipLineLookup(session(), QLatin1String(column), QLatin1String(objectCode),
                                                      QLatin1String(stock), QStringLiteral("120"), columns);
        if (!lookup)
            return {QStringLiteral("(none)")};
        // All three parts are filled in by one arg() call, so a percent sign inside one of them is
        // not taken for a placeholder. The filter brings its own WHERE.
        platform::Query q(db(), QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1").arg(lookup->key, lookup->table,
                                                                                    lookup->filter.where()));
        q.exec(lookup->filter.params());
        QStringList keys;
        while (q.next())
            keys << q.value(0).toString();
        return keys;
    }
};

TEST_P(SlipLookups, ListOnlyWhatTheLineMayTake)
{
    // The two items differ in STOKTIPI, and object code "0053" leaves only the 'H' one. MONTAJ's
    // unit SAAT must not show up among the units of VIDA.
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, STOKTIPI) VALUES ('VIDA', 'S'), ('MONTAJ', 'H')"));
    db().exec(QStringLiteral("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), "
                             "('VIDA', 'KUTU', 12), ('MONTAJ', 'SAAT', 1)"));
    db().exec(QStringLiteral("INSERT INTO DEPO (DEPOKOD) VALUES ('D1'), ('D2'), ('D3')"));
    db().exec(QStringLiteral("INSERT INTO KULLANHD (KNO, DEPOKOD) VALUES ('7', 'D2'), ('8', 'D3')"));

    EXPECT_EQ(listed("STOKKOD", "0053"), QStringList{QStringLiteral("MONTAJ")}) << "an expense invoice's items";
    EXPECT_EQ(listed("STOKKOD"), (QStringList{QStringLiteral("MONTAJ"), QStringLiteral("VIDA")}));
    EXPECT_EQ(listed("BIRIM"), (QStringList{QStringLiteral("ADET"), QStringLiteral("KUTU")}));
    EXPECT_EQ(listed("DEPOKOD"), (QStringList{QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")}));
    // Until this parameter is 'E' the grants in KULLANHD are ignored and all three depots are
    // listed. D3 is granted too, but to user 8, so it must stay out.
    setParameter(QStringLiteral("STK_DEPOKNT"), QStringLiteral("E"));
    EXPECT_EQ(listed("DEPOKODK"), QStringList{QStringLiteral("D2")}) << "the depots granted to user 7";
    EXPECT_EQ(listed("ACIKLAMA"), QStringList{QStringLiteral("(none)")});
}

// A document's "..." lists the codes of its own code columns: a waybill the
// model and product codes, a slip neither; colours on both.
TEST_P(SlipLookups, TheDocumentsCodeColumnsChooseItsLists)
{
    // Codes of several columns share the OKOD table and are told apart by FALAN: M1 serves MODEL,
    // U1 serves URUN and O1 serves OZELKOD. Colours have a table of their own.
    db().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD) VALUES ('BOYLER', 'M1'), ('BRULOR', 'U1'), ('STHAR', 'O1')"));
    db().exec(QStringLiteral("INSERT INTO RENK (RENKKOD) VALUES ('KIRMIZI')"));
    // Both documents stay alive until the end of the test, as their code columns are used in the
    // loop.
    const invoicing::StockDocument slip(session(), invoicing::SlipOpening{});
    const invoicing::StockDocument waybill(session(), invoicing::SlipOpening::waybill(QString::fromUtf8("Satış")));
    const QStringList none{QStringLiteral("(none)")};
    const struct
    {
        const char *column;
        QStringList onSlip, onWaybill;
    } cases[] = {
        {"MODEL", none, {QStringLiteral("M1")}},
        {"URUN", none, {QStringLiteral("U1")}},
        {"OZELKOD", {QStringLiteral("O1")}, {QStringLiteral("O1")}},
        {"RENKKOD", {QStringLiteral("KIRMIZI")}, {QStringLiteral("KIRMIZI")}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(listed(c.column, "0050", "VIDA", slip.codeColumns()), c.onSlip) << c.column;
        EXPECT_EQ(listed(c.column, "", "VIDA", waybill.codeColumns()), c.onWaybill) << c.column;
    }
}

VEXA_INSTANTIATE_BACKENDS(SlipLookups);

} // namespace
