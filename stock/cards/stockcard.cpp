/*
 * Holds the rules for stock card kinds, for saving a card and for the contents of a package. A
 * kind letter is resolved by stockCardKind, and the list condition and the kind of new cards both
 * build on its answer. For a save, completeStockCard fills blanks first, so that stockCardRefusal
 * finds only those that could not be filled. For a package, componentKinds reads the kinds that
 * packageRefusal then checks without touching the database.
 */
#include "stock/cards/stockcard.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/stockmessages.h"

#include <QSet>

#include <array>

using namespace Qt::StringLiterals;
using vexa::platform::SqlCondition;

namespace vexa::stock {

namespace {

// The table is a function-local static, built on first use and kept to the program's end, so the
// spans and references handed out stay valid.
const std::array<StockCardKind, 3> &kinds()
{
    static const std::array<StockCardKind, 3> table{{
        {u"M"_s, u"Malzeme"_s, u"Malzeme Kartları"_s, u"M_STOK_KARTLARI"_s, u"0400"_s, u"130101"_s},
        {u"H"_s, u"Hizmet"_s, u"Hizmet Kartları"_s, u"M_STOK_HIZMET"_s, u"0398"_s, u"130102"_s},
        {u"P"_s, u"Paket"_s, u"Paket Kartları"_s, u"M_PAKET_KARTLARI"_s, u"0400"_s, u"130103"_s},
    }};
    return table;
}

const StockCardKind &everyCard()
{
    static const StockCardKind general{{}, u"Malzeme"_s, u"Stok Kartları"_s, u"M_STOK_KARTLARI"_s, u"0400"_s, {}};
    return general;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

std::span<const StockCardKind> stockCardKinds()
{
    return kinds();
}

// Letters match exactly, so "m" or an empty string falls through to the general entry, whose own
// letter is empty. stockCardListCondition and newCardKind recognise the fallback by that empty
// letter.
const StockCardKind &stockCardKind(const QString &letter)
{
    for (const StockCardKind &kind : kinds())
        if (kind.letter == letter)
            return kind;
    return everyCard();
}

SqlCondition stockCardListCondition(const QString &letter)
{
    const StockCardKind &kind = stockCardKind(letter);
    if (kind.letter.isEmpty())
        return !SqlCondition::equals(u"STOKTIPI"_s, u"P"_s);
    return SqlCondition::equals(u"STOKTIPI"_s, kind.letter);
}

QString newCardKind(const QString &letter)
{
    const QString own = stockCardKind(letter).letter;
    return own.isEmpty() ? u"M"_s : own;
}

void completeStockCard(StokRow &card, const QString &localCurrency)
{
    if (blank(card.STOKTIPI))
        card.STOKTIPI = u"M"_s;
    // The loop goes over pointers so that the card's own fields are changed, not copies of them. A
    // currency already given is kept.
    for (QString *currency : {&card.MALPCNS, &card.GIRPCNS, &card.SATPCNS})
        if (blank(*currency))
            *currency = localCurrency;
}

std::optional<QString> stockCardRefusal(const StokRow &card)
{
    // This test has to come first: once the code is known not to be blank, a blank alternative
    // can't equal it below, so that loop needs no blank test.
    if (blank(card.STOKKOD) || blank(card.STOKTIPI) || blank(card.MALPCNS) || blank(card.GIRPCNS)
        || blank(card.SATPCNS))
        return messages::MissingInformation;
    const std::array<const QString *, 3> alternatives{&card.STOKKODA1, &card.STOKKODA2, &card.STOKKODA3};
    for (const QString *alternative : alternatives)
        if (*alternative == card.STOKKOD)
            return messages::OwnAlternative;
    // Compares each pair once: first with second, first with third, second with third. Blank
    // alternatives may repeat, since a card need not have all three.
    for (std::size_t i = 0; i < alternatives.size(); ++i)
        for (std::size_t j = i + 1; j < alternatives.size(); ++j)
            if (!blank(*alternatives[i]) && *alternatives[i] == *alternatives[j])
                return messages::SameAlternatives;
    return std::nullopt;
}

// A code named in two of the fields is looked up twice and, if it has no card, listed twice.
QStringList missingAlternatives(platform::Database &db, const StokRow &card)
{
    QStringList missing;
    for (const QString &code : {card.STOKKODA1, card.STOKKODA2, card.STOKKODA3}) {
        if (blank(code))
            continue;
        if (db.scalar(u"SELECT COUNT(*) FROM STOK WHERE STOKKOD = :STOKKOD"_s, {{u"STOKKOD"_s, code}}).toInt() == 0)
            missing << code;
    }
    return missing;
}

// Stops at the first bad row but gathers everything wrong with it. With rows X 2, Y 1, X 0, none
// of them a package, the result is row 2 with ComponentTwice and ComponentWithoutQuantity.
std::optional<PackageRefusal> packageRefusal(const QList<PackageComponent> &components,
                                             const QHash<QString, QString> &kinds)
{
    QSet<QString> earlier;
    for (int i = 0; i < components.size(); ++i) {
        const PackageComponent &c = components[i];
        QStringList broken;
        // A code absent from the hash reads as an empty kind, so an unknown component passes this
        // rule.
        if (kinds.value(c.ALTSTOKKOD) == "P"_L1)
            broken << messages::PackageInPackage;
        if (earlier.contains(c.ALTSTOKKOD))
            broken << messages::ComponentTwice;
        // Written as a negation so that a NaN quantity is refused as well as zero and negative
        // ones.
        if (!(c.MIKTAR > 0))
            broken << messages::ComponentWithoutQuantity;
        if (!broken.isEmpty())
            return PackageRefusal{i, broken};
        // Added only after the row's own check; added earlier, each component would count as its
        // own duplicate.
        earlier.insert(c.ALTSTOKKOD);
    }
    return std::nullopt;
}

QHash<QString, QString> componentKinds(platform::Database &db, const QList<PackageComponent> &components)
{
    QVariantList codes;
    for (const PackageComponent &c : components)
        codes << c.ALTSTOKKOD;
    const SqlCondition condition = SqlCondition::in(u"STOKKOD"_s, codes);
    platform::Query q(db, u"SELECT STOKKOD, STOKTIPI FROM STOK"_s + condition.where());
    q.bind(condition.params()).exec();
    QHash<QString, QString> kinds;
    while (q.next())
        kinds.insert(q.text(u"STOKKOD"_s), q.text(u"STOKTIPI"_s));
    return kinds;
}

} // namespace vexa::stock
