#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace vexa::platform {
class Database;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::stock {

/// One row of "Konteyner Listesi": a container and the stock it carries on
/// the lines, with the card's date and customer (SATMUS, its FIRMA as
/// MUSADI); quantities in base units.
struct ContainerPick
{
    QString KONTEYNO, STOKKOD;
    QDateTime TARIH;
    QString SATMUS, MUSADI;
    /// "Kont.Miktarı": the purchases ("Alış") in every depot that bought it.
    double GIREN = 0;
    /// "Kont.Satış": the sales ("Satış") in the depots that bought it, each
    /// depot's own.
    double DSATIS = 0;
    /// "Üret.Çıkan": the production issues ("Üretim işlem") from depots
    /// (DEPO.YER "D").
    double CIKAN = 0;
    /// "Kont.Bakiye": GIREN − DSATIS − CIKAN, rounded to `quantityDecimals`.
    double KALAN = 0;
};

/// Every container and stock of the lines that carry a container, by
/// container and stock. Purchases and production issues count per
/// container, depot and stock where their sum is above 0; a sale counts
/// only in a depot that bought the container.
std::vector<ContainerPick> readContainerPicks(platform::Database &db, int quantityDecimals);

/// The picker's rows in memory, in the columns KONTEYNO, STOKKOD, TARIH,
/// SATMUS, MUSADI, GIREN, DSATIS, CIKAN and KALAN: those with a balance, or
/// every one with "Bakiyesizler".
class ContainerPickList
{
public:
    explicit ContainerPickList(int quantityDecimals);
    ~ContainerPickList();

    void load(platform::Database &db);
    /// "Bakiyesizler": the containers whose balance is 0 shown too.
    void setWithZeroBalances(bool shown);
    bool withZeroBalances() const { return m_withZeroBalances; }

    platform::MemoryDataset &rows() const;

private:
    void fill();

    int m_decimals;
    bool m_withZeroBalances = false;
    std::vector<ContainerPick> m_picks;
    std::unique_ptr<platform::MemoryDataset> m_rows;
};

} // namespace vexa::stock
