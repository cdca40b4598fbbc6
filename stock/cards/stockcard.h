#pragma once

#include "stock/rows/stok.h"

#include "platform/db/sqlcondition.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// A kind of stock card (STOKTIPI) and the card window opened for it
/// (docs/stock-cards.md).
struct StockCardKind
{
    /// "M", "H", "P"; empty for the window of every card but packages.
    QString letter;
    /// The one entry of the window's kind list.
    QString listEntry;
    QString title;
    QString right;
    QString objectCode;
    /// Empty where only lookups and lists open it.
    QString menuCode;
};

/// Material, service and package, in that order.
std::span<const StockCardKind> stockCardKinds();
/// The window of a kind letter; any other letter is the window of every
/// card but packages ("Stok Kartları"), whose new cards are materials.
const StockCardKind &stockCardKind(const QString &letter);
/// The cards a kind's window lists: its own kind, or every kind but
/// packages.
platform::SqlCondition stockCardListCondition(const QString &letter);
/// The kind a new card of the window takes: the window's, or "M".
QString newCardKind(const QString &letter);

/// A card's blank kind becomes "M" and its blank currencies (MALPCNS,
/// GIRPCNS, SATPCNS) the local currency: a card never keeps one blank.
void completeStockCard(StokRow &card, const QString &localCurrency);

/// The first rule of the card's save a card breaks, in the save's order:
/// a blank code, kind or currency (messages::MissingInformation), an
/// alternative that is the card itself, a non-blank alternative that
/// repeats another; none when it breaks none.
std::optional<QString> stockCardRefusal(const StokRow &card);
/// The card's non-blank alternatives that are no card, in order.
QStringList missingAlternatives(platform::Database &db, const StokRow &card);

/// One component row of a package (STOKPAKET).
struct PackageComponent
{
    QString ALTSTOKKOD;
    double MIKTAR = 0;
};

/// The first component row that breaks a rule, with every rule it breaks.
struct PackageRefusal
{
    /// The row's index.
    int row = 0;
    QStringList messages;

    friend bool operator==(const PackageRefusal &, const PackageRefusal &) = default;
};

/// The package rules, walking the rows from the first: a component that
/// is a package, one that an earlier row names, a quantity not above 0.
/// `kinds` gives the components' STOKTIPI by code.
std::optional<PackageRefusal> packageRefusal(const QList<PackageComponent> &components,
                                             const QHash<QString, QString> &kinds);
/// The STOKTIPI of the components' cards, by code.
QHash<QString, QString> componentKinds(platform::Database &db, const QList<PackageComponent> &components);

} // namespace vexa::stock
