#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vexa::platform {
class Database;
class Dataset;
} // namespace vexa::platform

namespace vexa::quotations {

/// What a worksheet line copies from the firm's stock card.
struct WorksheetStock
{
    QString STOKKOD;
    QString CINSI;
    double SATFIYAT = 0;
    double SATFIYAT1 = 0;
    double SATFIYAT2 = 0;
    QString SATPCNS;
    QString BIRIM;
    QString KSAYFANO;
    QString UBBNO;
};

/// One equivalent product of another party (a STOKR row): the party, its
/// code and name of the product, its price, and the firm's own stock.
struct StockEquivalent
{
    QString KODU;
    QString RSTOKKOD;
    QString CINSI;
    double SATFIYAT = 0;
    QString STOKKOD;
};

/// The worksheet lines hold five equivalents.
inline constexpr int EquivalentSlots = 5;

/// The card of `code`; none when no card has it.
std::optional<WorksheetStock> readWorksheetStock(platform::Database &db, const QString &code);
/// The first `count` equivalents of the firm's stock `code` in STOKR key
/// order, leaving out those whose product code is `except` (when given).
QList<StockEquivalent> equivalentsOf(platform::Database &db, const QString &code, int count, const QString &except = {});
/// The first STOKR row in key order whose product code is `code`.
std::optional<StockEquivalent> equivalentNamed(platform::Database &db, const QString &code);

/// Writes the card into the line being edited: its code only with
/// `withCode`, then its name (STOKADI), prices, currency, unit, page and
/// UBB number; no card writes empty texts and 0.
void writeStock(platform::Dataset &line, const std::optional<WorksheetStock> &stock, bool withCode);
/// Writes equivalent `slot` (1 … 5) of the line being edited: RKODU,
/// RSTOKKOD, RSATFIYAT and RSTOKADI of that number; none empties them.
void writeEquivalent(platform::Dataset &line, int slot, const std::optional<StockEquivalent> &equivalent);

} // namespace vexa::quotations
