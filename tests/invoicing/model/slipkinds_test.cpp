/*
 * Pins down the fixed table of slip kinds and the functions that answer from it. Two groups of
 * tests share the file. Those on the SlipKinds fixture run on each database backend, because they
 * compare the table with the stored catalogue or run a list condition as SQL. The SlipKindTable
 * ones need no database and run once. In both, names are matched exactly, so a change of case or a
 * trailing space is a different name. Literals with Turkish letters go through utf8() for that
 * reason.
 */
#include "invoicing/kinds/slipkinds.h"

#include "platform/db/query.h"
#include "tests/support/backendtest.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::invoicing;

namespace {

// QLatin1String would turn each byte of a Turkish letter into a character of its own and no name
// would match, so it is used only for the plain ASCII columns.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

class SlipKinds : public vexa::testing::BackendTest
{
protected:
    // The tests need the catalogue rows of STKFISTIP present and STKFIS empty: the list test
    // expects to see only the rows it inserts.
    vexa::testing::FirmDatabase::Content content() const override
    {
        return vexa::testing::FirmDatabase::Content::Schema;
    }
};

// Slips store the kind's name itself and every comparison is exact, so the
// table's names are the catalogue's, byte for byte.
TEST_P(SlipKinds, TheNamesAreTheShippedCataloguesByteForByte)
{
    // Kept as UTF-8 bytes by code, so the comparison sees the encoded name and not just how it
    // looks.
    QMap<QString, QByteArray> shipped;
    platform::Query q(db(), QStringLiteral("SELECT FISNO, FISKOD FROM STKFISTIP"));
    q.exec();
    while (q.next())
        shipped.insert(q.text(QStringLiteral("FISNO")), q.text(QStringLiteral("FISKOD")).toUtf8());
    QStringList codes;
    for (const SlipKind &kind : slipKinds()) {
        codes << kind.code;
        // Stops at a code the catalogue lacks; value() would otherwise return an empty name and
        // hide the real cause.
        ASSERT_TRUE(shipped.contains(kind.code)) << qPrintable(kind.code);
        EXPECT_EQ(kind.name.toUtf8(), shipped.value(kind.code)) << qPrintable(kind.code);
    }
    // Codes are two digits with a leading zero, "01" to "19". Comparing the whole list catches a
    // missing, doubled or misplaced kind as well, so the table's order is part of the rule.
    QStringList expected;
    for (int n = 1; n <= 19; ++n)
        expected << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(codes, expected);
}

// The slip form's kind of a type code: blank is sales; a code it does not
// enter has no kind at all.
TEST(SlipKindTable, ATypeCodeGivesTheKindTheSlipFormOpens)
{
    // The line list and the print design are looked up by object code, each on its own. Kinds that
    // share one need not share the other: "0050" and "0059" both use L_FATDET, but print with
    // F_FAT1 and F_SAYIM. An empty menu code, as on the two consignment kinds, is an expected
    // value.
    const struct
    {
        const char *code;
        const char *name;
        const char *right;
        const char *objectCode;
        const char *lineList;
        const char *printDesign;
        const char *menuCode;
    } cases[] = {
        {"01", "Üretim işlem", "M_URETIM_FISLERI", "0051", "L_UREISLEMDET", "F_UREISLEM", "0804"},
        {"03", "Alış", "M_FAT_ALIS", "0050", "L_FATDET", "F_FAT1", "1101"},
        {"04", "Satış", "M_FAT_SATIS", "0050", "L_FATDET", "F_FAT1", "1102"},
        {"", "Satış", "M_FAT_SATIS", "0050", "L_FATDET", "F_FAT1", "1102"},
        {"  ", "Satış", "M_FAT_SATIS", "0050", "L_FATDET", "F_FAT1", "1102"},
        {"05", "İç sarf", "M_MALZEME_SARF_FISI", "0052", "L_SARFFISIDET", "F_SARFFISI", "0806"},
        {"07", "İade alınan", "M_FAT_IADEAL", "0050", "L_FATDET", "F_FAT1", "1103"},
        {"08", "İade verilen", "M_FAT_IADEVER", "0050", "L_FATDET", "F_FAT1", "1104"},
        {"09", "Konsinye giriş", "M_FAT_KONSGIR", "0050", "L_FATDET", "F_FAT1", ""},
        {"10", "Konsinye çıkış", "M_KONSCIK", "0050", "L_FATDET", "F_FAT1", ""},
        {"13", "Sayım", "M_SAYIM_FISLERI", "0059", "L_FATDET", "F_SAYIM", "130902"},
        {"14", "Depo Transfer", "M_DEPO_TRANSFER", "0048", "L_DEPOTRANSDET", "F_DEPOTRANS", "130402"},
        {"15", "Raf Transfer", "M_RAF_TRANSFER", "0044", "L_RAFTRANSDET", "F_FAT1", "130502"},
        {"16", "Gider Faturası", "M_FAT_GIDER", "0053", "L_FATDETGG", "F_FAT1", "1105"},
        {"17", "Gelir Faturası", "M_FAT_GELIR", "0053", "L_FATDETGG", "F_FAT1", "1106"},
        {"18", "Montaj Fişi", "M_STOK_MON1", "0043", "L_MONTAJDET", "F_FAT1", "130301"},
        {"19", "Demontaj Fişi", "M_STOK_MON2", "0042", "L_MONTAJDET", "F_FAT1", "130302"},
    };
    for (const auto &c : cases) {
        const SlipKind *kind = slipKindOfCode(QLatin1String(c.code));
        // Ends the test here, because the checks below go through the pointer.
        ASSERT_NE(kind, nullptr) << c.code;
        EXPECT_EQ(kind->name, utf8(c.name)) << c.code;
        EXPECT_EQ(kind->right, QLatin1String(c.right)) << c.code;
        EXPECT_EQ(kind->objectCode, QLatin1String(c.objectCode)) << c.code;
        EXPECT_EQ(slipLineList(kind->objectCode), QLatin1String(c.lineList)) << c.code;
        EXPECT_EQ(slipPrintDesign(kind->objectCode), QLatin1String(c.printDesign)) << c.code;
        EXPECT_EQ(kind->menuCode, QLatin1String(c.menuCode)) << c.code;
    }
    // "02", "06", "11" and "12" are in the table of kinds yet are not entered on the form, so they
    // give null as unknown codes do. "4" and "1" show that a code without its leading zero is not
    // completed.
    for (const char *code : {"02", "06", "11", "12", "20", "99", "4", "1"})
        EXPECT_EQ(slipKindOfCode(QLatin1String(code)), nullptr) << code;
}

// Other subsystems find a kind's right by its exact name; an import
// purchase has a right of its own.
TEST(SlipKindTable, TheRightOfAKindsNameIsMatchedExactly)
{
    // An empty string stands for "no right" and covers three cases alike: a name that differs in
    // case or by a space, a name without a right, and an empty name.
    const std::pair<const char *, const char *> cases[] = {
        {"Alış", "M_FAT_ALIS"},           {"İade verilen", "M_FAT_IADEVER"}, {"Konsinye çıkış", "M_KONSCIK"},
        {"Demontaj Fişi", "M_STOK_MON2"}, {"Sayım", "M_SAYIM_FISLERI"},      {"alış", ""},
        {"Fire", ""},                     {"Üretime çıkış", ""},             {"Alış ", ""},
        {"", ""},
    };
    for (const auto &[kind, right] : cases)
        EXPECT_EQ(FisTuruYetkiKodu(utf8(kind)), QLatin1String(right)) << kind;
    // Goes through the whole table, so a kind added later is checked too, including one whose
    // right is empty.
    for (const SlipKind &kind : slipKinds())
        EXPECT_EQ(FisTuruYetkiKodu(kind.name), kind.right) << qPrintable(kind.code);

    // The sub-kind "T" changes the right of a purchase only. A sale with the same "T" keeps its
    // usual right.
    const SlipKind &purchase = *slipKindOfCode(QStringLiteral("03"));
    const SlipKind &sale = *slipKindOfCode(QStringLiteral("04"));
    EXPECT_EQ(slipKindRight(purchase, QStringLiteral("T")), QStringLiteral("M_FAT_ITH"));
    EXPECT_EQ(slipKindRight(purchase, QString()), QStringLiteral("M_FAT_ALIS"));
    EXPECT_EQ(slipKindRight(sale, QStringLiteral("T")), QStringLiteral("M_FAT_SATIS"));
}

// gCal: the kind's direction, a production slip written incoming stays
// incoming, and a count slip or an unknown name keeps what it has.
TEST(SlipKindTable, TheDirectionFollowsTheKind)
{
    // Arguments are the kind, the old direction and the current one. For most kinds neither
    // direction matters: "Alış" with 'C' and 'C' still gives 'G'. "Üretim işlem" looks at the old
    // one, so old 'G' with current 'C' stays 'G', while a blank or 'C' gives 'C'. "Sayım" returns
    // the current one even when it is blank and the old one is not. Unknown names do the same,
    // which is why "satış" in lower case keeps its 'G' and does not become 'C'.
    const struct
    {
        const char *fisTuru;
        const char *gcOld;
        const char *gc;
        const char *expected;
    } cases[] = {
        {"Sayım", "", "G", "G"},
        {"Sayım", "", "C", "C"},
        {"Sayım", "G", "", ""},
        {"Üretim işlem", "G", "C", "G"},
        {"Üretim işlem", "", "G", "C"},
        {"Üretim işlem", "C", "G", "C"},
        {"Alış", "", "", "G"},
        {"Alış", "C", "C", "G"},
        {"İade alınan", "", "C", "G"},
        {"Konsinye giriş", "", "C", "G"},
        {"Numune giriş", "", "C", "G"},
        {"Gider Faturası", "", "C", "G"},
        {"Demontaj Fişi", "", "C", "G"},
        {"Satış", "G", "G", "C"},
        {"Üretime çıkış", "G", "G", "C"},
        {"İç sarf", "", "G", "C"},
        {"Fire", "", "G", "C"},
        {"İade verilen", "", "G", "C"},
        {"Konsinye çıkış", "", "G", "C"},
        {"Numune çıkış", "", "G", "C"},
        {"Depo Transfer", "", "G", "C"},
        {"Raf Transfer", "", "G", "C"},
        {"Gelir Faturası", "", "G", "C"},
        {"Montaj Fişi", "", "G", "C"},
        {"satış", "", "G", "G"},
        {"Bizim Fiş", "", "X", "X"},
        {"", "", "G", "G"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gCal(utf8(c.fisTuru), QLatin1String(c.gcOld), QLatin1String(c.gc)), QLatin1String(c.expected))
            << c.fisTuru << " " << c.gcOld << " " << c.gc;
}

// The terms the slips' rules speak of, by exact name.
TEST(SlipKindTable, InvoiceTransferAssemblyAndImportKinds)
{
    // These lists are complete for the table: the loop below demands false for each name that is
    // not in them.
    const QStringList invoices{utf8("Alış"),           utf8("Satış"),          utf8("İade alınan"),
                               utf8("İade verilen"),   utf8("Konsinye çıkış"), utf8("Konsinye giriş"),
                               utf8("Gider Faturası"), utf8("Gelir Faturası")};
    const QStringList transfers{utf8("Depo Transfer"), utf8("Raf Transfer")};
    const QStringList assemblies{utf8("Montaj Fişi"), utf8("Demontaj Fişi")};
    QStringList names;
    for (const SlipKind &kind : slipKinds())
        names << kind.name;
    // Near misses are added to the table's names: wrong case, a trailing space and a null string
    // must belong to no group.
    names << utf8("alış") << utf8("Satış ") << QString();
    for (const QString &name : names) {
        EXPECT_EQ(isInvoiceKind(name), invoices.contains(name)) << qPrintable(name);
        EXPECT_EQ(isTransferKind(name), transfers.contains(name)) << qPrintable(name);
        EXPECT_EQ(isAssemblyKind(name), assemblies.contains(name)) << qPrintable(name);
    }
    // Both halves are needed, the exact name "Alış" and a capital "T". The lower-case "t" and a
    // return with "T" fail.
    EXPECT_TRUE(isImportPurchase(utf8("Alış"), QStringLiteral("T")));
    EXPECT_FALSE(isImportPurchase(utf8("Alış"), QString()));
    EXPECT_FALSE(isImportPurchase(utf8("Alış"), QStringLiteral("t")));
    EXPECT_FALSE(isImportPurchase(utf8("İade alınan"), QStringLiteral("T")));
}

// A kind's list shows its own name and the sub-kind it was opened with;
// opened without one, the rows whose sub-kind is empty or null.
TEST_P(SlipKinds, AKindsListShowsItsNameAndItsSubKind)
{
    // Rows 1 and 3 differ only in storage, null against an empty string, and must be listed alike.
    // Rows 4 and 5 repeat the pattern for sales, to show that the kind's name filters as well.
    const struct
    {
        int fisno;
        const char *fisTuru;
        const char *fisTuru2;
    } rows[] = {{1, "Alış", nullptr}, {2, "Alış", "T"}, {3, "Alış", ""}, {4, "Satış", nullptr}, {5, "Satış", "T"}};
    for (const auto &r : rows)
        db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, FISTURU2) VALUES (:FISNO, :FISTURU, :FISTURU2)"),
                  {{QStringLiteral("FISNO"), r.fisno},
                   {QStringLiteral("FISTURU"), utf8(r.fisTuru)},
                   {QStringLiteral("FISTURU2"), r.fisTuru2 ? QVariant(QLatin1String(r.fisTuru2)) : QVariant()}});
    const auto listed = [this](const platform::SqlCondition &condition) {
        // The condition's text is joined directly to the alias, so where() has to bring its own
        // leading space and keyword. Its values travel separately as parameters and must be bound
        // before exec().
        platform::Query q(db(), QStringLiteral("SELECT F.FISNO FROM STKFIS F") + condition.where()
                                    + QStringLiteral(" ORDER BY F.FISNO"));
        q.bind(condition.params()).exec();
        QList<int> keys;
        while (q.next())
            keys << q.value(0).toInt();
        return keys;
    };
    const SlipKind &purchase = *slipKindOfCode(QStringLiteral("03"));
    // A null code counts as blank and gives the sales kind.
    const SlipKind &sale = *slipKindOfCode(QString());
    EXPECT_EQ(listed(slipKindListCondition(purchase, QString(), QStringLiteral("F"))), (QList<int>{1, 3}));
    EXPECT_EQ(listed(slipKindListCondition(purchase, QStringLiteral("T"), QStringLiteral("F"))), QList<int>{2});
    EXPECT_EQ(listed(slipKindListCondition(sale, QString(), QStringLiteral("F"))), QList<int>{4});
    // Without an alias the columns are unqualified, which works here because the query reads a
    // single table.
    EXPECT_EQ(listed(slipKindListCondition(sale, QString())), QList<int>{4});
}

VEXA_INSTANTIATE_BACKENDS(SlipKinds);

} // namespace
