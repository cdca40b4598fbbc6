#pragma once

#include "stock/cards/stockcard.h"

#include <QList>
#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// One component of a package card (STOKPAKET), with the component's name
/// STOKADI for display. FIYAT and ALISFIYAT are in the package's sales
/// currency; ORAN and ALISORAN the component's shares of the two totals.
struct PackageRow
{
    QString STOKKOD;
    QString ALTSTOKKOD;
    QString STOKADI;
    double MIKTAR = 0;
    double FIYAT = 0;
    double ORAN = 0;
    double ALISFIYAT = 0;
    double ALISORAN = 0;
    double SIRANO = 0;
};

/// The package's sales total Σ MIKTAR×FIYAT and purchase total Σ MIKTAR×ALISFIYAT.
struct PackageTotals
{
    double sales = 0;
    double purchase = 0;
};

/// Sets every row's ORAN and ALISORAN to its share of the totals (0 when a
/// total is 0) and returns the totals.
PackageTotals PaketOranlari(QList<PackageRow> &rows);

/// The package's rows with their components' names, as stored; a row
/// without a SIRANO above 0 gets the next number of "STOKPAKETSN". Shares
/// are recomputed.
QList<PackageRow> loadPackage(core::Session &session, const QString &package);

/// A new row of the package `package`: quantity 1, prices and shares 0, the
/// next SIRANO. A card without a code yet refuses it ("Stok kartını
/// kaydediniz").
PackageRow newPackageRow(core::Session &session, const QString &package);

/// Puts `component` into the row: a missing card is told (its card
/// offered) and refused; otherwise FIYAT and ALISFIYAT become the
/// component's sales and purchase prices converted from its own currencies
/// into `packageCurrency` at the working date's rates.
void takeComponent(core::Session &session, PackageRow &row, const QString &component, const QString &packageCurrency);

enum class RowMove { Up, Down };
/// Swaps the SIRANO of row `current` with its neighbour's and sorts the
/// rows by SIRANO; returns the index the moved row has then (`current`
/// when there is no neighbour that way).
int KayitTasi(QList<PackageRow> &rows, int current, RowMove move);

/// The card's save checks of the rows, walking from the first: the first
/// row that breaks a rule (a component that is a package, one an earlier
/// row names, a quantity not above 0) with every rule it breaks; none when
/// all pass.
std::optional<PackageRefusal> packageRowsRefusal(platform::Database &db, const QList<PackageRow> &rows);
/// Shows each message of the refusal and refuses the save (before its
/// transaction).
[[noreturn]] void refusePackageRows(core::Session &session, const PackageRefusal &refusal);

/// Replaces the package's STOKPAKET rows by `rows` (shares recomputed
/// first), inside the caller's transaction.
void writePackage(platform::Database &db, const QString &package, QList<PackageRow> &rows);

} // namespace vexa::stock
