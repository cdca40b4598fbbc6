/*
 * Checks the rules of stock cards and the queries that read them. The rules for windows, refusals,
 * completion and package components run on values built in memory, so they are plain TESTs; the
 * queries run as TEST_P on a database that holds the cards a test adds. The two halves meet in the
 * hash from code to kind: componentKinds() reads it from the cards, and packageRefusal() judges
 * the components by it.
 */
#include "stock/cards/stockcard.h"

#include "platform/db/query.h"
#include "stock/stockmessages.h"
#include "tests/support/backendtest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;

namespace {

// The Turkish letters in the titles take several bytes in the source, which QLatin1String would
// turn into one character each. The codes and rights are plain ASCII and need no such care.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The windows of the kinds, and the one of every card but packages.
TEST(StockCardKinds, EachKindHasItsWindow)
{
    const struct
    {
        const char *letter;
        const char *listEntry;
        const char *title;
        const char *right;
        const char *objectCode;
        const char *menuCode;
        const char *newKind;
    } cases[] = {
        {"M", "Malzeme", "Malzeme Kartları", "M_STOK_KARTLARI", "0400", "130101", "M"},
        {"H", "Hizmet", "Hizmet Kartları", "M_STOK_HIZMET", "0398", "130102", "H"},
        {"P", "Paket", "Paket Kartları", "M_PAKET_KARTLARI", "0400", "130103", "P"},
        {"", "Malzeme", "Stok Kartları", "M_STOK_KARTLARI", "0400", "", "M"},
        {"X", "Malzeme", "Stok Kartları", "M_STOK_KARTLARI", "0400", "", "M"},
        {"m", "Malzeme", "Stok Kartları", "M_STOK_KARTLARI", "0400", "", "M"},
    };
    for (const auto &c : cases) {
        const StockCardKind &kind = stockCardKind(QLatin1String(c.letter));
        EXPECT_EQ(kind.listEntry, utf8(c.listEntry)) << c.letter;
        EXPECT_EQ(kind.title, utf8(c.title)) << c.letter;
        EXPECT_EQ(kind.right, QLatin1String(c.right)) << c.letter;
        EXPECT_EQ(kind.objectCode, QLatin1String(c.objectCode)) << c.letter;
        EXPECT_EQ(kind.menuCode, QLatin1String(c.menuCode)) << c.letter;
        EXPECT_EQ(newCardKind(QLatin1String(c.letter)), QLatin1String(c.newKind)) << c.letter;
    }
    // The general window is not one of the kinds, though stockCardKind() can return it.
    EXPECT_EQ(stockCardKinds().size(), 3u);
}

// A card that the save accepts as it stands, so a test has to spoil only the field it is about.
// Alternatives not given stay empty.
StokRow card(const char *code, const char *a1 = "", const char *a2 = "", const char *a3 = "")
{
    StokRow c;
    c.STOKKOD = QLatin1String(code);
    c.STOKTIPI = QStringLiteral("M");
    c.MALPCNS = c.GIRPCNS = c.SATPCNS = QStringLiteral("TL");
    c.STOKKODA1 = QLatin1String(a1);
    c.STOKKODA2 = QLatin1String(a2);
    c.STOKKODA3 = QLatin1String(a3);
    return c;
}

// The card's save refuses in its order: blanks first, then the card as
// its own alternative, then repeated alternatives.
TEST(StockCardRules, TheSaveRefusesBlanksAndWrongAlternatives)
{
    // Blanks one field, chosen by a pointer to member. Two spaces are used instead of an empty
    // text, so the check has to look past white space.
    const auto without = [](QString StokRow::*member) {
        StokRow c = card("S1");
        c.*member = QStringLiteral("  ");
        return c;
    };
    // The case "itself twice" breaks two rules at once and shows their order: S1 as its own
    // alternative is named before the repetition. Empty alternatives are not compared with each
    // other, or the card without alternatives would be refused.
    const struct
    {
        const char *what;
        StokRow card;
        std::optional<QString> refusal;
    } cases[] = {
        {"a whole card", card("S1", "S2", "S3", "S4"), std::nullopt},
        {"no alternatives", card("S1"), std::nullopt},
        {"only the third alternative", card("S1", "", "", "S4"), std::nullopt},
        {"a blank code", without(&StokRow::STOKKOD), messages::MissingInformation},
        {"a blank kind", without(&StokRow::STOKTIPI), messages::MissingInformation},
        {"a blank cost currency", without(&StokRow::MALPCNS), messages::MissingInformation},
        {"a blank purchase currency", without(&StokRow::GIRPCNS), messages::MissingInformation},
        {"a blank sales currency", without(&StokRow::SATPCNS), messages::MissingInformation},
        {"itself as the second alternative", card("S1", "S2", "S1"), messages::OwnAlternative},
        {"itself twice", card("S1", "S1", "S1"), messages::OwnAlternative},
        {"the first and the third the same", card("S1", "S2", "", "S2"), messages::SameAlternatives},
        {"the first blank, the second and third the same", card("S1", "", "S3", "S3"), messages::SameAlternatives},
        {"the first and the second the same", card("S1", "S2", "S2"), messages::SameAlternatives},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stockCardRefusal(c.card), c.refusal) << c.what;
}

// A card never keeps a blank kind or currency: blanks become a material
// and the local currency, what was given stays.
TEST(StockCardRules, BlankKindAndCurrenciesAreCompleted)
{
    // Kind and cost currency are left as a new row has them and the sales currency is a single
    // space; both count as blank.
    StokRow c;
    c.GIRPCNS = QStringLiteral("USD");
    c.SATPCNS = QStringLiteral(" ");
    completeStockCard(c, QStringLiteral("TL"));
    EXPECT_EQ(c.STOKTIPI, QStringLiteral("M"));
    EXPECT_EQ(c.MALPCNS, QStringLiteral("TL"));
    EXPECT_EQ(c.GIRPCNS, QStringLiteral("USD"));
    EXPECT_EQ(c.SATPCNS, QStringLiteral("TL"));
    // The comma expression sets the code first and then passes the card on. Completion does not
    // supply a code, and with one given the completed card meets the save's rules.
    EXPECT_EQ(stockCardRefusal((c.STOKKOD = QStringLiteral("S1"), c)), std::nullopt);

    StokRow service;
    service.STOKTIPI = QStringLiteral("H");
    completeStockCard(service, QStringLiteral("TL"));
    EXPECT_EQ(service.STOKTIPI, QStringLiteral("H"));
}

// A package's components: the first row that breaks a rule is named with
// every rule it breaks; the rows after it are not looked at.
TEST(StockCardRules, PackageComponentsAreNoPackagesOnceEachAndCounted)
{
    // Stands in for the result of componentKinds(). A code that is not in it, such as Z, passes,
    // because these rules do not ask whether the card exists.
    const QHash<QString, QString> kinds{{QStringLiteral("A"), QStringLiteral("M")},
                                        {QStringLiteral("B"), QStringLiteral("H")},
                                        {QStringLiteral("P"), QStringLiteral("P")}};
    const auto rows = [](std::initializer_list<std::pair<const char *, double>> list) {
        QList<PackageComponent> components;
        for (const auto &[code, quantity] : list)
            components.append({QLatin1String(code), quantity});
        return components;
    };
    // The number in a PackageRefusal is the row counted from 0. For a repeated code it is the
    // repetition: A, B, A gives 2. Several messages come in a fixed order, package or repetition
    // before quantity, and the lists are compared in that order.
    const struct
    {
        const char *what;
        QList<PackageComponent> components;
        std::optional<PackageRefusal> refusal;
    } cases[] = {
        {"good rows", rows({{"A", 1}, {"B", 0.5}}), std::nullopt},
        {"no rows", {}, std::nullopt},
        {"a package", rows({{"A", 1}, {"P", 1}}), PackageRefusal{1, {messages::PackageInPackage}}},
        {"a code twice", rows({{"A", 1}, {"B", 1}, {"A", 2}}), PackageRefusal{2, {messages::ComponentTwice}}},
        {"no quantity", rows({{"A", 0}}), PackageRefusal{0, {messages::ComponentWithoutQuantity}}},
        {"a negative quantity", rows({{"A", 1}, {"B", -1}}), PackageRefusal{1, {messages::ComponentWithoutQuantity}}},
        {"a package without quantity", rows({{"A", 1}, {"P", -1}}),
         PackageRefusal{1, {messages::PackageInPackage, messages::ComponentWithoutQuantity}}},
        {"a code twice without quantity", rows({{"A", 1}, {"A", 0}}),
         PackageRefusal{1, {messages::ComponentTwice, messages::ComponentWithoutQuantity}}},
        {"the first failing row only", rows({{"A", 0}, {"P", 1}}), PackageRefusal{0, {messages::ComponentWithoutQuantity}}},
        {"a code of no card", rows({{"Z", 1}}), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(packageRefusal(c.components, kinds), c.refusal) << c.what;
}

class StockCards : public vexa::testing::BackendTest
{
protected:
    // Asks for the tables alone, so the listings below can name their expected cards in full.
    vexa::testing::FirmDatabase::Content content() const override
    {
        return vexa::testing::FirmDatabase::Content::Schema;
    }

    // Inserts past the save's rules: code and kind are enough for the queries tested here.
    void addCard(const char *code, const char *kind)
    {
        db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, STOKTIPI) VALUES (:STOKKOD, :STOKTIPI)"),
                  {{QStringLiteral("STOKKOD"), QLatin1String(code)}, {QStringLiteral("STOKTIPI"), QLatin1String(kind)}});
    }
};

// A kind's window lists its own cards; the general one every card but
// the packages. The alternatives and the components are read from the
// cards.
TEST_P(StockCards, TheCardsOfAWindowTheAlternativesAndTheComponentsAreRead)
{
    addCard("M1", "M");
    addCard("H1", "H");
    addCard("P1", "P");
    addCard("M2", "M");
    // Joins the window's condition to a query the way a list would. The condition brings its text
    // and its parameters separately, so both where() and bind() are needed. Sorting by code makes
    // the result independent of the order of insertion.
    const auto listed = [this](const QString &letter) {
        const platform::SqlCondition condition = stockCardListCondition(letter);
        platform::Query q(db(), QStringLiteral("SELECT STOKKOD FROM STOK") + condition.where()
                                    + QStringLiteral(" ORDER BY STOKKOD"));
        q.bind(condition.params()).exec();
        QStringList codes;
        while (q.next())
            codes << q.text(QStringLiteral("STOKKOD"));
        return codes;
    };
    EXPECT_EQ(listed(QStringLiteral("M")), (QStringList{"M1", "M2"}));
    EXPECT_EQ(listed(QStringLiteral("H")), QStringList{"H1"});
    EXPECT_EQ(listed(QStringLiteral("P")), QStringList{"P1"});
    EXPECT_EQ(listed(QString()), (QStringList{"H1", "M1", "M2"}));

    // Only the alternatives are looked up: S1 itself is not stored either and is not reported. H1
    // is accepted although it is a service.
    EXPECT_EQ(missingAlternatives(db(), card("S1", "M1", "X9", "H1")), QStringList{"X9"});
    // The blank first alternative is skipped, and the missing ones come in the order of their
    // fields.
    EXPECT_EQ(missingAlternatives(db(), card("S1", "", "X8", "X9")), (QStringList{"X8", "X9"}));
    EXPECT_TRUE(missingAlternatives(db(), card("S1")).isEmpty());

    // X9 has no card and is left out of the hash instead of getting an empty kind. P1 stays in
    // with "P", which is what lets packageRefusal() refuse a package inside a package.
    const QHash<QString, QString> kinds = componentKinds(db(), {{QStringLiteral("M1"), 1}, {QStringLiteral("P1"), 1},
                                                                {QStringLiteral("X9"), 1}});
    EXPECT_EQ(kinds, (QHash<QString, QString>{{QStringLiteral("M1"), QStringLiteral("M")},
                                              {QStringLiteral("P1"), QStringLiteral("P")}}));
    // A package without components gives an empty hash and no error.
    EXPECT_TRUE(componentKinds(db(), {}).isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(StockCards);

} // namespace
