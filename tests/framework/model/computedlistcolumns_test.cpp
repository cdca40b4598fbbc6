/*
 * Checks that each listed computed list column yields an SQL expression the design checker
 * accepts. The test builds a dictionary of table columns, view names and the shipped computed
 * columns, has a layout builder produce the expression for each name, and passes it to a checker
 * that uses the same dictionary.
 */
#include "core/dictionary/designsqlchecker.h"
#include "framework/lists/listlayout.h"
#include "tests/core/designtables.h"
#include "tests/framework/shippedlistcolumns.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::ListDictionary;

namespace {

/// The tables and views the computed columns read.
ListDictionary dictionary()
{
    ListDictionary d;
    // Each entry is a table name with its columns separated by blanks. A computed column that
    // comes to read another table or column needs it added here, or the checker has no description
    // to match it with.
    d.tables = vexa::testing::designTables({
        {"TEKLIF", "FISNO KODU TUTAR TARIH"},
        {"TEKLIFD", "SATIRNO FISNO ACIKLAMA MIKTAR"},
        {"TEKLIF_LOG", "FISNO LOGTIP"},
        {"KART", "KODU FIRMA USTKODU"},
        {"PERS", "PKODU ADSOYAD"},
        {"STOK", "STOKKOD CINSI MARKA UKODU UALTKODU SATFIYAT"},
        {"STOKLOT", "STOKKOD LOTNO"},
        {"STOKHAR", "STOKKOD LOTNO GC MIKTAR MIKTAR2 BCARPAN"},
        {"STOKHAR_ARZ", "AFIS STOKKOD MIKTAR BCARPAN"},
        {"ARZ", "AFIS"},
        {"DEPO", "DEPOKOD DEPOADI"},
        {"OKOD", "FALAN OKOD ACIKLAMA"},
        {"KASAMASRAF", "MASKOD MASADI"},
        {"TEKNIKT", "SISNO UKODU SERINO"},
        {"STKFISTIP", "FISNO FISKOD"},
        {"MHFISM", "FISTURU"},
        {"CARIHARM", "FISTURU"},
        {"BANKAHARM", "FISTURU"},
        {"TEKPROJE", "PRJNO PRJKOD"},
        {"CARIHAR", "KODU BA TUTARTL"},
    });
    // Views are listed by name alone, without columns.
    d.views = {"KARTDURUM_VIEW", "STOKDURUM_VIEW"};
    d.computed = vexa::testing::shippedComputedColumns();
    return d;
}

TEST(ComputedListColumns, AreExpressionsTheCheckerAccepts)
{
    // A list table the dictionary does not describe, so that each column
    // the computed expressions take from it is there.
    const core::DesignSqlChecker checker(dictionary(), QStringLiteral("LISTE"));
    // A new computed column is tested only once its name is added to this list.
    for (const char *name : {"XFIRMA",      "XYETKILIFIRMA", "XADSOYAD",    "XSTOKADI",       "XDEPOADI",
                             "XKDEPOADI",   "XSTOKBAKIYE",   "XSTOKBAKIYE2", "XLOTBAKIYE",    "XKOMPLEURUNADI",
                             "XKOMPLEURUNAD2", "XMASADI",    "XREVADET",    "XMARKA",         "XUKODU",
                             "XUALTKODU",   "XARZTUTARTL",   "XUKODUT",     "XSERINO",        "XMHFISADI",
                             "XPRJKOD",     "XCARIFISAD",    "XBANKFISAD",  "XCARIBAKIYE",    "XCB"}) {
        // The last argument is the list table the expression reads from, and it must be the same
        // LISTE the checker was built with.
        const QString expression = framework::ListLayoutBuilder(QStringLiteral("L_LISTE"), framework::ListGrid::Plain,
                                                                framework::HistoryColumns::Omit, dictionary())
                                       .computedColumn(QString::fromLatin1(name), QStringLiteral("LISTE"));
        SCOPED_TRACE(name);
        // An empty result means that no expression was built for the name. The assertion ends the
        // whole test, so the names after it aren't tried.
        ASSERT_FALSE(expression.isEmpty());
        // The checker returns the alias it reads from the expression, so this also proves that the
        // column appears under the name it was asked for.
        EXPECT_EQ(checker.alias(expression), QString::fromLatin1(name));
    }
}

} // namespace
