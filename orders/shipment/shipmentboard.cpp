/*
 * Builds the panel statements and menus of a shipment board, reads its settings, picks its row
 * colours and writes its changes back to the orders. The three state codes come first: they are
 * read from the parameters, and the statements for panels, days and salespeople are all limited to
 * orders in one of them through the same condition. Panel placement rests on EKIPNO and ISLAH,
 * which `shipmentColumnStatement` reads and `drop` writes, so the two must keep the same idea of
 * what stands on a stage. Writes that change an order go through `m_writes` with a record made by
 * `recordOf`, which carries the module whose right is checked.
 */
#include "orders/shipment/shipmentboard.h"

#include "core/dictionary/tabledictionary.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "orders/kinds/orderkinds.h"
#include "orders/ordersparameters.h"
#include "orders/shipment/shipmentparameters.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

const QString Table = u"SIPM"_s;
const QString Key = u"SIPNO"_s;
const QString Sequence = u"ISSIRANO"_s;
const QString DayFormat = u"dd.MM.yyyy"_s;
// A sort column is joined into the SQL as text and cannot be bound, so a name is accepted only if
// it stands here. The columns in `sortItems` of the board description must be listed too, or
// choosing one sorts by SIPNO.
const QStringList SortColumns{u"SIPNO"_s, u"KODU"_s, u"TARIH"_s, u"SEVKTAR"_s, u"ISSIRANO"_s};
/// The order columns the board itself reads.
const QStringList ReadColumns{u"SIPNO"_s,  u"FISTURU"_s, u"FISTURU2"_s, u"KODU"_s,     u"TARIH"_s, u"SEVKTAR"_s,
                              u"EKIPNO"_s, u"ISLAH"_s,   u"SIPALAN"_s,  u"ISSIRANO"_s, u"ACIL"_s,  u"SEVKRENK"_s};

// Filter bounds and the written SEVKTAR share this conversion, so a day written by a drop falls
// within the range that later looks for it.
QDateTime dayStart(QDate day)
{
    return platform::civilDateTime(day);
}

int numberOr(core::Session &session, const core::IntParameter &parameter, int otherwise)
{
    return parameter.number(session.DBConn).value_or(otherwise);
}

// The kind is turned into its module here, so the write is checked against the right of that
// order's own kind.
framework::BoardRecord recordOf(const ShipmentOrder &order)
{
    return {order.sipno, orderModuleOf(order.fisTuru, order.fisTuru2), order.issirano};
}

} // namespace

// The brackets let callers add further AND conditions without the ORs swallowing them. `alias`
// enters the text unchecked and must be a fixed name from the code. The names ARTKOD, BEKKOD and
// BITKOD are taken by this condition, so the surrounding statement must not bind others under
// them.
QString inStates(const QString &alias, const ShipmentStateCodes &codes, platform::SqlParams &params)
{
    params.append({u"ARTKOD"_s, codes.artKod});
    params.append({u"BEKKOD"_s, codes.bekKod});
    params.append({u"BITKOD"_s, codes.bitKod});
    return u"(%1.ISLAH = :ARTKOD OR %1.ISLAH = :BEKKOD OR %1.ISLAH = :BITKOD)"_s.arg(alias);
}

// The values fill the structure by position, so their order must follow the fields: new, waiting,
// finished.
ShipmentStateCodes ShipmentStateCodes::read(core::Session &session)
{
    return {parameters::NewOrderState.read(session), parameters::ShipmentWaitingCode.read(session),
            parameters::ShipmentFinishedCode.read(session)};
}

framework::SqlStatement shipmentColumnStatement(const ShipmentColumn &column, const ShipmentStateCodes &codes,
                                                const ShipmentFilter &filter, const QString &sortColumn,
                                                const QStringList &shown)
{
    // The comparison ignores case: "tarih" sorts by TARIH, while "ACIL", which is not a sort
    // column, falls back to SIPNO.
    const QString sort = SortColumns.contains(sortColumn.toUpper()) ? sortColumn.toUpper() : Key;
    QStringList columns = ReadColumns;
    // Shown names are joined into the SQL, so each is checked as an identifier before use. A
    // column already selected is not added again: "kodu" adds nothing, because KODU is among the
    // columns the board reads.
    for (const QString &name : shown) {
        platform::SqlCondition::checkIdentifier(name);
        if (!columns.contains(name.toUpper()))
            columns << name.toUpper();
    }
    framework::SqlStatement statement;
    QString sql = u"SELECT SIPM."_s + columns.join(u", SIPM."_s) + u" FROM SIPM WHERE "_s + inStates(Table, codes, statement.params);
    // Null and 0 in EKIPNO both mean no stage. The state condition comes on top of the three-state
    // one, so a panel whose state is none of the three codes lists nothing.
    if (!column.state.isEmpty()) {
        sql += u" AND SIPM.ISLAH = :ISLAH AND COALESCE(SIPM.EKIPNO, 0) = 0"_s;
        statement.params.append({u"ISLAH"_s, column.state});
    } else {
        sql += u" AND SIPM.EKIPNO = :EKIPNO"_s;
        statement.params.append({u"EKIPNO"_s, column.stage});
    }
    // A day's orders by a range, so a stored time of day does not hide one.
    if (filter.day.isValid()) {
        // The upper bound is excluded: for 5 March the range runs from the start of 5 March up to,
        // but not including, the start of 6 March, so no order falls on two days.
        sql += u" AND SIPM.SEVKTAR >= :GUN AND SIPM.SEVKTAR < :ERTESIGUN"_s;
        statement.params.append({u"GUN"_s, dayStart(filter.day)});
        statement.params.append({u"ERTESIGUN"_s, dayStart(filter.day.addDays(1))});
    }
    // A filter without a value lists every salesperson, while an empty code lists the orders that
    // have none, since COALESCE turns a null SIPALAN into the same empty text.
    if (filter.salesperson) {
        sql += u" AND COALESCE(SIPM.SIPALAN, '') = :SIPALAN"_s;
        // An empty code binds as text, not as null.
        const QString code = filter.salesperson->isNull() ? QString::fromLatin1("") : *filter.salesperson;
        statement.params.append({u"SIPALAN"_s, code});
    }
    // SIPNO settles ties, so orders with the same date or account keep a fixed order between
    // reloads.
    sql += u" ORDER BY SIPM."_s + sort;
    if (sort != Key)
        sql += u", SIPM.SIPNO"_s;
    statement.sql = sql;
    return statement;
}

// A count of 7 is padded to "   7", which keeps the captions aligned. A count of five digits or
// more is kept whole and makes the caption longer.
QString countedCaption(int count, const QString &text)
{
    return u"( "_s + QString::number(count).rightJustified(4, u' ') + u" )  "_s + text;
}

QString turkishWeekday(QDate day)
{
    static const QStringList names{u"Pazartesi"_s, u"Salı"_s, u"Çarşamba"_s, u"Perşembe"_s,
                                   u"Cuma"_s,      u"Cumartesi"_s, u"Pazar"_s};
    // Qt numbers the weekdays from 1 for Monday to 7 for Sunday, hence the minus one. An invalid
    // date gives 0 and would index before the list, so it is answered with empty text first.
    return day.isValid() ? names[day.dayOfWeek() - 1] : QString();
}

QList<CountedChoice> shipmentDays(core::Session &session, const ShipmentStateCodes &codes)
{
    platform::SqlParams params;
    const QString sql = u"SELECT SIPM.SEVKTAR, COUNT(*) AS ADET FROM SIPM WHERE "_s + inStates(Table, codes, params)
        + u" AND SIPM.SEVKTAR >= :ILKGUN GROUP BY SIPM.SEVKTAR"_s;
    // Starting at 2 January 1900 leaves out 1 January 1900 and anything earlier; a null date fails
    // the comparison and drops out as well.
    params.append({u"ILKGUN"_s, dayStart(QDate(1900, 1, 2))});
    platform::Query days(session.DBConn, sql);
    days.exec(params);
    // The database groups by the stored moment, so one day can come back in several rows. They are
    // added up by date: 3 orders at 00:00 and 2 at 14:00 become one item with 5. The map's key
    // order also puts the days in date order.
    QMap<QDate, int> counts;
    while (days.next())
        counts[days.value(u"SEVKTAR"_s).toDateTime().date()] += int(days.integer(u"ADET"_s));
    QList<CountedChoice> choices;
    for (auto day = counts.cbegin(); day != counts.cend(); ++day)
        choices << CountedChoice{countedCaption(day.value(), day.key().toString(DayFormat) + u' ' + turkishWeekday(day.key())),
                                 day.key()};
    return choices;
}

QList<CountedChoice> shipmentSalespeople(core::Session &session, const ShipmentStateCodes &codes)
{
    platform::SqlParams params;
    // Null and empty codes are merged by the COALESCE, which the grouping repeats, so orders
    // without a salesperson make a single item.
    QString sql = u"SELECT COALESCE(SIPM.SIPALAN, '') AS SIPALAN, COUNT(*) AS ADET FROM SIPM WHERE "_s
        + inStates(Table, codes, params);
    const platform::SqlCondition rights = core::YetkiKoduFiltre(session, Table);
    // An empty condition would leave "AND ()", which is not valid SQL. The brackets keep an OR
    // inside the rights condition from widening the whole selection.
    if (!rights.isEmpty()) {
        sql += u" AND ("_s + rights.sql() + u')';
        params += rights.params();
    }
    platform::Query people(session.DBConn, sql + u" GROUP BY COALESCE(SIPM.SIPALAN, '') ORDER BY 1"_s);
    people.exec(params);
    QList<CountedChoice> choices;
    while (people.next()) {
        const QString code = people.text(u"SIPALAN"_s);
        choices << CountedChoice{countedCaption(int(people.integer(u"ADET"_s)), code), code};
    }
    return choices;
}

ShipmentBoardSettings ShipmentBoardSettings::read(core::Session &session)
{
    ShipmentBoardSettings settings;
    settings.codes = ShipmentStateCodes::read(session);
    const core::TableDictionary orders = core::TableDictionary::read(session.DBConn, Table);
    // The first column is kept whatever its width and becomes KODU if its name is unknown, so the
    // grid has at least one column. A later one needs a known name and a width above 0; its
    // default of 0 hides it until a width is set.
    for (std::size_t i = 0; i < parameters::ShipmentGridColumns.size(); ++i) {
        const QString name = parameters::ShipmentGridColumns[i].read(session).toUpper();
        const bool known = !name.isEmpty() && orders.column(name);
        const int width = numberOr(session, parameters::ShipmentGridWidths[i], i == 0 ? 100 : 0);
        if (i == 0)
            settings.columns << ShipmentGridColumn{known ? name : u"KODU"_s, width};
        else if (known && width > 0)
            settings.columns << ShipmentGridColumn{name, width};
    }
    settings.textColour = quint32(numberOr(session, parameters::ShipmentTextColour, 0));
    settings.finishedColour = quint32(numberOr(session, parameters::ShipmentFinishedColour, 12632256));
    settings.urgentColour = quint32(numberOr(session, parameters::ShipmentUrgentColour, 8421631));
    settings.step = numberOr(session, parameters::ShipmentStep, 5);
    settings.seconds = numberOr(session, parameters::ShipmentSeconds, 0);
    // The default of -1 tells an unset colour from 0, which is black and a valid mark. Numbers
    // follow the parameter, not the place in the list: with only the first and third set, the
    // marks are numbered 1 and 3.
    for (int i = 0; i < parameters::ColourMarkCount; ++i) {
        const int colour = numberOr(session, parameters::shipmentMarkColours()[std::size_t(i)], -1);
        if (colour >= 0)
            settings.marks << ColourMark{i + 1, quint32(colour), parameters::shipmentMarkCaptions()[std::size_t(i)].read(session)};
    }
    return settings;
}

// The order of the tests is the precedence: an order that is both urgent and finished gets the
// urgent colour, and selection in the focused grid covers both.
quint32 shipmentRowColour(const ShipmentRow &row, const ShipmentBoardSettings &settings, quint32 cardColour)
{
    if (row.selectedInFocus)
        return framework::BoardSelectedRowColour;
    if (row.acil.trimmed() == u"E"_s)
        return settings.urgentColour;
    if (row.islah == settings.codes.bitKod)
        return settings.finishedColour;
    bool number = false;
    // SEVKRENK is text, as `setColourMark` writes it: "255" gives colour 255. Empty text, text
    // that is no number, and 0 count as no mark and fall through to the card colour.
    const qint64 mark = row.sevkrenk.toString().trimmed().toLongLong(&number);
    if (number && mark > 0)
        return quint32(mark);
    return cardColour;
}

// An unknown kind takes the module of the first entry, so the order of `orderKinds()` matters and
// the list must not be empty.
QString orderModuleOf(const QString &fisTuru, const QString &fisTuru2)
{
    const OrderKind *kind = orderKindOf(fisTuru, fisTuru2);
    return kind ? kind->module : orderKinds().front().module;
}

ShipmentBoardWrites::ShipmentBoardWrites(core::Session &session)
    : m_writes(session, Table, Key)
{
}

// A state in the target decides the case, and its stage and `day` are then ignored. The sequence
// reset and the placement run inside one guarded call, so they stand or fall together.
bool ShipmentBoardWrites::drop(const ShipmentOrder &order, const ShipmentTarget &target, const QDate &day)
{
    return m_writes.guarded({recordOf(order)}, [&] {
        m_writes.setColumn(Sequence, 0, order.sipno);
        if (!target.state.isEmpty()) {
            // Clearing EKIPNO is what moves the order to a state panel, since that panel's
            // statement takes orders without a stage.
            m_writes.session().DBConn.exec(u"UPDATE SIPM SET EKIPNO = NULL, ISLAH = :ISLAH WHERE SIPNO = :SIPNO"_s,
                                           {{u"ISLAH"_s, target.state}, {Key, order.sipno}});
        } else if (day.isValid()) {
            m_writes.session().DBConn.exec(u"UPDATE SIPM SET EKIPNO = :EKIPNO, SEVKTAR = :SEVKTAR WHERE SIPNO = :SIPNO"_s,
                                           {{u"EKIPNO"_s, target.stage}, {u"SEVKTAR"_s, dayStart(day)}, {Key, order.sipno}});
        } else {
            // Without a chosen day the order keeps the shipment date it already has.
            m_writes.setColumn(u"EKIPNO"_s, target.stage, order.sipno);
        }
    });
}

bool ShipmentBoardWrites::swapSequence(const ShipmentOrder &a, const ShipmentOrder &b)
{
    return m_writes.swapSequence(recordOf(a), recordOf(b), Sequence);
}

bool ShipmentBoardWrites::setUrgent(const ShipmentOrder &order, const QString &value)
{
    return m_writes.guarded({recordOf(order)}, [&] { m_writes.setColumn(u"ACIL"_s, value, order.sipno); });
}

bool ShipmentBoardWrites::setColourMark(const ShipmentOrder &order, quint32 colour)
{
    // SEVKRENK holds the colour's number as text.
    return m_writes.guarded({recordOf(order)},
                            [&] { m_writes.setColumn(u"SEVKRENK"_s, QString::number(colour), order.sipno); });
}

// The position in `orders` decides the number, so the caller must pass the list in the order
// wanted.
QList<int> ShipmentBoardWrites::numberSequence(const QList<ShipmentOrder> &orders)
{
    QList<framework::BoardRecord> records;
    for (const ShipmentOrder &order : orders)
        records << recordOf(order);
    return m_writes.numberSequence(records, Sequence);
}

QString ShipmentBoardWrites::SiparisAlanAl(const QString &column, double sipno) const
{
    return m_writes.columnOf(column, sipno);
}

framework::BoardDescription shipmentBoardDescription()
{
    using framework::ChooserEdit;
    framework::BoardDescription board;
    board.stageTable = u"SEVKSTEP"_s;
    board.stageColumns = {u"ISLAH"_s};
    board.screenSetTable = u"SEVKSTEPEKR"_s;
    board.cardFieldTable = u"SEVKSTEPH"_s;
    board.cardFieldKey = u"EKIPMHNO"_s;
    board.recordTable = Table;
    board.recordKey = Key;
    board.cardFieldSources = {{u"KART"_s, u"KART"_s, u"KODU"_s, u"KODU"_s}};
    // KALAN is the quantity still to deliver. A null TESLIMEDILEN counts as 0: 10 ordered and none
    // recorded leaves 10, and 10 ordered with 4 delivered leaves 6. Without the COALESCE the null
    // would make the result null.
    board.detailLines = {u"SELECT STOKKOD, MIKTAR, COALESCE(TESLIMEDILEN, 0) AS TESLIMEDILEN, "
                         "MIKTAR - COALESCE(TESLIMEDILEN, 0) AS KALAN FROM SIPH WHERE SIPNO = :SIPNO ORDER BY SIPHNO"_s,
                         {{u"STOKKOD"_s, u"Stok Kodu"_s, 100, {}},
                          {u"MIKTAR"_s, u"Miktar"_s, 35, u",0.#####"_s},
                          {u"TESLIMEDILEN"_s, u"Tes.Edilen"_s, 35, u",0.#####"_s},
                          {u"KALAN"_s, u"Kalan"_s, 35, u",0.#####"_s}}};
    board.layoutFileName = u"DefEkrSevkT.txt"_s;
    board.sortItems = {{u"Sip.No"_s, u"SIPNO"_s},
                       {u"C.H.Kodu"_s, u"KODU"_s},
                       {u"Tarihi"_s, u"TARIH"_s},
                       {u"Sevk.Tarihi"_s, u"SEVKTAR"_s},
                       {u"İş Sıra No"_s, u"ISSIRANO"_s}};
    board.defaultSort = Key;
    // This is the column that `drop` resets and `swapSequence` and `numberSequence` write, so all
    // of them share the one constant.
    board.sequenceColumn = Sequence;
    board.jumpByCode = true;
    board.title = u"Sevkiyat Takip Ekranı"_s;
    board.chooserButton = u"Sevk.Aşamaları"_s;
    board.chooserMenuItem = u"Aşama Seç"_s;
    board.chooserClass = u"TfSevkStepList"_s;
    board.chooserTitle = u"Sevkiyat Aşamaları"_s;
    board.chooserBanner = u"Sevkiyat Takip ekranında görmek istediğiniz aşamaları çift tıklayarak seçiniz"_s;
    board.chooserEdits = {ChooserEdit{u"EKIPADI"_s, u"Başlık"_s, ChooserEdit::Kind::Text, {}, {}, {}},
                          ChooserEdit{u"BTNRENK"_s, u"Buton Renk"_s, ChooserEdit::Kind::Colour, {}, {}, {}},
                          ChooserEdit{u"EKIPRENK"_s, u"Ekip Renk"_s, ChooserEdit::Kind::Colour, {}, {}, {}}};
    board.searchMenuItem = u"Sipariş Ara"_s;
    board.searchCaption = u"Sipariş Arama"_s;
    board.searchPrompt = u"Aranacak kodu giriniz"_s;
    board.searchColumn = u"KODU"_s;
    return board;
}

} // namespace vexa::orders
