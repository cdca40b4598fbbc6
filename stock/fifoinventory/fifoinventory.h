#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class Progress;
}
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::stock {

/// A code range of the conditions; each side applies only when filled.
struct CodeRange
{
    QString from;
    QString to;
};

/// The conditions of the periodic FIFO inventory. The card's conditions
/// choose the cards; the depot, the shelf and the movement's special code
/// choose the lines that every sum counts, and a card is listed when one of
/// its lines passes them; the FIFO values take every line of the depot and
/// shelf.
struct FifoInventoryOptions
{
    QString depot;
    QString shelf;
    CodeRange stock;
    QDate from;
    QDate to;
    CodeRange special[4]; ///< card OK1 … OK4
    CodeRange movementSpecial; ///< the line's OZELKOD
    QString group;    ///< card SGRUP1
    QString cardType; ///< card STOKTIPI
    QString supplier; ///< card SATICIKOD
    bool byName = false;
    QString currency;
    bool withoutVat = false;
    /// "Döviz Kur Tarihi" "Bugün": the period's entries converted at the
    /// working date; the FIFO layers keep their own dates.
    bool ratesToday = false;
};

/// One card of the inventory, in the report currency.
struct FifoInventoryRow
{
    QString STOKKOD, CINSI, BIRIM, SGRUP1, SATICIKOD, GIRPCNS, SATPCNS;
    double GIRFIYAT = 0, SATFIYAT = 0, KRTSTOK = 0;
    /// The account of the card's latest "Alış" line, whatever the conditions.
    QString XKODU;
    double XDBADET = 0;   ///< on hand before the period
    double XCFIFO2 = 0;   ///< its FIFO value at the period's start (entries of that day included)
    double XDIGIRIS = 0;  ///< the period's entries
    double XDIGTUTAR = 0; ///< their value
    double XGDGFIYAT = 0; ///< their average price
    double XDICIKIS = 0;  ///< the period's exits
    double XGFIFO = 0;    ///< their FIFO cost
    double XGDCFIYAT = 0; ///< its average
    double XDSADET = 0;   ///< on hand at the period's end
    double XCFIFO = 0;    ///< its FIFO value (exits of the last day not consumed)
};

/// Checks the conditions (a missing date "Dönem tarihi giriniz", no
/// currency "Rapor para cinsi belirtilmemiş", one DOVIZ lacks "Belirtilen
/// döviz kodu bulunamadı": each refused) and computes the rows: the cards,
/// then one FIFO pass over their lines, a checkpoint per stock. Cards whose
/// opening, entries and exits all round to 0 at the quantity decimals are
/// left out.
std::vector<FifoInventoryRow> runFifoInventory(core::Session &session, const FifoInventoryOptions &options,
                                              framework::Progress &progress);

/// "Dönemsel Stok Envanter (FIFO)", and after a run its period.
QString fifoInventoryCaption(const QDate &from = {}, const QDate &to = {});

/// The rows of the window's grid: the row's columns with the amounts'
/// twins XDBTUTAR (= XCFIFO2), XDICTUTAR (= XGFIFO) and XDSBTUTAR (= XCFIFO),
/// in the session's formats. A run's rows replace the shown ones only once
/// the run has ended, so a cancel keeps what was shown.
class FifoInventory
{
public:
    FifoInventory();
    ~FifoInventory();

    void makeFields(core::Session &session);
    void run(core::Session &session, const FifoInventoryOptions &options, framework::Progress &progress);

    platform::MemoryDataset &rows() const;

private:
    std::unique_ptr<platform::MemoryDataset> m_rows;
};

} // namespace vexa::stock
