#pragma once

#include "framework/boards/boarddescription.h"
#include "framework/boards/boardrecordwrites.h"
#include "framework/forms/liststatement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::orders {

/// The shipment states: new, waiting and finished shipments (SEVKYENIKOD,
/// SEVKBEKKOD, SEVKBITKOD); only orders in one of them stand on the board,
/// whatever their kind.
struct ShipmentStateCodes
{
    QString artKod;
    QString bekKod;
    QString bitKod;

    static ShipmentStateCodes read(core::Session &session);
    bool contains(const QString &code) const { return code == artKod || code == bekKod || code == bitKod; }
};

/// The three states as a condition on `alias`.ISLAH, its codes bound into
/// `params`.
QString inStates(const QString &alias, const ShipmentStateCodes &codes, platform::SqlParams &params);

/// The board's day and salesperson choices ("< Tamamı >": none).
struct ShipmentFilter
{
    /// SEVKTAR's day; null: every day.
    QDate day;
    /// SIPALAN (null as empty); none: every salesperson.
    std::optional<QString> salesperson;
};

/// A panel as its statement sees it: a stage (`stage`, no state) lists the
/// orders placed on it; a state panel (`state`) the orders on no stage
/// (EKIPNO null or 0) in that state.
struct ShipmentColumn
{
    double stage = 0;
    QString state;
};

/// The panel's statement: the orders in the three states within the
/// filter, ordered by `sortColumn` (one of the board's sort items, any
/// other SIPNO; then SIPNO), with the columns the board reads (key, kind,
/// account, dates, stage, state, salesperson, working order, urgent flag,
/// colour mark) and the grid's `shown` columns (checked names of the
/// orders' columns).
framework::SqlStatement shipmentColumnStatement(const ShipmentColumn &column, const ShipmentStateCodes &codes,
                                                const ShipmentFilter &filter, const QString &sortColumn,
                                                const QStringList &shown = {});

/// An item of the day or salesperson menu: its caption and its value (the
/// day as a QDate, the salesperson's code as text).
struct CountedChoice
{
    QString caption;
    QVariant value;
};

/// "( ", the count right-aligned to four characters, " )  " and `text`.
QString countedCaption(int count, const QString &text);
/// The Turkish name of the day's weekday ("Pazartesi" …).
QString turkishWeekday(QDate day);
/// The shipment days of the orders in the three states (SEVKTAR neither
/// null nor 1900-01-01), in date order: the count, the day in the session's
/// short format and its weekday.
QList<CountedChoice> shipmentDays(core::Session &session, const ShipmentStateCodes &codes);
/// The salespeople (SIPALAN, null as empty) of the orders in the three
/// states within the user's authorisation codes, in code order.
QList<CountedChoice> shipmentSalespeople(core::Session &session, const ShipmentStateCodes &codes);

/// A colour mark of the panel menu: its number (1 … 10), its colour and
/// its caption.
struct ColourMark
{
    int number = 0;
    quint32 colour = 0;
    QString caption;

    /// Its caption's colour on its own colour: white on black, else black.
    quint32 captionColour() const { return colour == 0 ? 0xFFFFFF : 0; }
};

/// A panel's grid column: the order column and its nominal width.
struct ShipmentGridColumn
{
    QString field;
    int width = 0;
};

/// What the board reads from its parameters when it is shown. A numeric
/// parameter that holds no whole number takes its default: the first
/// column's width 100, the others 0 (not shown), text 0, finished
/// 12632256, urgent 8421631, step 5, reload off; a colour mark whose
/// colour is no whole number of 0 or more is not offered.
struct ShipmentBoardSettings
{
    ShipmentStateCodes codes;
    /// The first column always (KODU when the parameter names no column of
    /// the orders), the second and third when they name one and their
    /// width is above 0.
    QList<ShipmentGridColumn> columns;
    quint32 textColour = 0;
    quint32 finishedColour = 12632256;
    quint32 urgentColour = 8421631;
    int step = 5;
    int seconds = 0;
    QList<ColourMark> marks;

    static ShipmentBoardSettings read(core::Session &session);
};

/// What decides a row's colour: whether it is the selected row of the
/// focused grid, the order's ACIL, ISLAH and SEVKRENK, and the panel's card
/// colour.
struct ShipmentRow
{
    bool selectedInFocus = false;
    QString acil;
    QString islah;
    QVariant sevkrenk;
};

/// The row's background, the first that holds: the selected row of the
/// focused grid (sky blue), an urgent order, a finished order, a colour
/// mark above 0, the card colour.
quint32 shipmentRowColour(const ShipmentRow &row, const ShipmentBoardSettings &settings, quint32 cardColour);

/// An order the board writes to: its key, kind (whose module's UPD right
/// the write needs) and ISSIRANO as listed.
struct ShipmentOrder
{
    double sipno = 0;
    QString fisTuru;
    QString fisTuru2;
    int issirano = 0;
};

/// Where a dropped order goes: a stage panel (`stage`, no state) or a state
/// panel (`state`).
struct ShipmentTarget
{
    double stage = 0;
    QString state;
};

/// What the shipment board writes into orders, each write guarded
/// (framework::BoardRecordWrites: the UPD right of the order's kind module,
/// the order's record lock, one transaction; refused: nothing written,
/// false).
class ShipmentBoardWrites
{
public:
    explicit ShipmentBoardWrites(core::Session &session);

    /// A drop: the order leaves its working order (ISSIRANO 0) and is placed
    /// on the target (SiparisAsamayaAta): on a state panel no stage and the
    /// panel's state; on a stage the stage and, with a day chosen, that
    /// shipment day, its state kept.
    bool drop(const ShipmentOrder &order, const ShipmentTarget &target, const QDate &day);
    /// "Yukarı"/"Aşağı": two orders trade their ISSIRANO.
    bool swapSequence(const ShipmentOrder &a, const ShipmentOrder &b);
    /// "Acil": ACIL becomes `value` ("E" or "H").
    bool setUrgent(const ShipmentOrder &order, const QString &value);
    /// A colour mark: SEVKRENK becomes the mark's colour.
    bool setColourMark(const ShipmentOrder &order, quint32 colour);
    /// SiraNumarala: the orders numbered 1, 2, 3 … where the number differs
    /// (framework::BoardRecordWrites::numberSequence).
    QList<int> numberSequence(const QList<ShipmentOrder> &orders);
    /// SiparisAlanAl: one column of an order as text.
    QString SiparisAlanAl(const QString &column, double sipno) const;

private:
    framework::BoardRecordWrites m_writes;
};

/// The module whose rights a write into an order of `fisTuru` needs (the
/// received orders' for a kind the orders do not know).
QString orderModuleOf(const QString &fisTuru, const QString &fisTuru2);

/// The shipment board as the board engine sees it.
framework::BoardDescription shipmentBoardDescription();

} // namespace vexa::orders
