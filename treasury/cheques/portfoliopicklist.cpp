/*
 * Builds the pick list of portfolio cheques or notes and hands the marked rows to a voucher
 * window. portfolioListStatement turns the family, the mode and the voucher's request into SQL,
 * and readPortfolioList runs it into a memory dataset whose OKUNDU column carries each row's mark.
 * From then on that column is the shared state: cksecim toggles it, ckchoihes sums the marked rows
 * for the panel, and markedPortfolioLines copies them into lines that cekkart_aktar appends to the
 * target. Nothing here writes to the database.
 */
#include "treasury/cheques/portfoliopicklist.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "treasury/cheques/chequestates.h"
#include "treasury/cheques/portfoliotables.h"
#include "treasury/cheques/portfoliovoucher.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using platform::FieldType;
using platform::SqlCondition;

namespace {

// Values of OKUNDU. The statement delivers only "X" or a blank, so "E" and "H" arise in memory
// through cksecim, and a blank counts as not marked.
const QString Marked = u"E"_s;
const QString Unmarked = u"H"_s;
const QString OnVoucher = u"X"_s;
// A value of FIRCEK, not of OKUNDU: it shares its letter with Marked, but the two must not stand
// in for each other.
const QString OwnItem = u"E"_s;
/// The state of an item's entry movement.
const QString EnteredState = u"PO"_s;

// One field of the memory dataset. The tables below follow the select list of
// portfolioListStatement in names and order, so a column added to one needs its place in the
// other.
struct ListColumn
{
    const char16_t *name;
    FieldType type;
    int size;
};

// The columns of both families, then the guarantor's of the notes.
constexpr ListColumn Columns[] = {
    {u"OKUNDU", FieldType::Text, 1},   {u"CEKDURUM", FieldType::Text, 19}, {u"EREFNO", FieldType::Float, 0},
    {u"CKODU", FieldType::Text, 20},   {u"BKODU", FieldType::Text, 15},    {u"ISLEMTUR", FieldType::Text, 2},
    {u"ABKODU", FieldType::Text, 15},  {u"BANKA", FieldType::Text, 50},    {u"SUBE", FieldType::Text, 50},
    {u"HESAPNO", FieldType::Text, 50}, {u"CEKNO", FieldType::Text, 50},    {u"BORCLU", FieldType::Text, 50},
    {u"VADE", FieldType::DateTime, 0}, {u"TUTAR", FieldType::Float, 0},    {u"DOVKUR", FieldType::Float, 0},
    {u"DOVKOD", FieldType::Text, 3},   {u"TUTARTL", FieldType::Float, 0},  {u"DURUM", FieldType::Text, 2},
    {u"FIRCEK", FieldType::Text, 1},   {u"XFIRMA", FieldType::Text, 100},
};
constexpr ListColumn GuarantorColumns[] = {
    {u"KEFILADI", FieldType::Text, 100},
    {u"KEFILADR", FieldType::Text, 255},
    {u"KEFILVNO", FieldType::Text, 20},
    {u"KEFILTEL", FieldType::Text, 30},
};

// A subselect for `column` of the latest movement of the row's item. The alias "A" passed here
// must stay the one the list's FROM gives the items table.
QString latestMovement(PortfolioFamily family, const QString &column)
{
    return family == PortfolioFamily::Cheque ? CekSonHareketSql(column, u"A"_s) : SenetSonHareketSql(column, u"A"_s);
}

QVariantList values(const QList<double> &numbers)
{
    QVariantList out;
    for (const double n : numbers)
        out << n;
    return out;
}

/// The state table's row of `kind` as a condition on the item A, its latest
/// movement L and the row's voucher C, the same data kindMovesItem reads.
SqlCondition kindCondition(const PortfolioKind &kind, const PortfolioPickRequest &request)
{
    // Three cases for the states: an empty list matches no row, a first entry of "*" sets no
    // condition, and otherwise L.DURUM must be among those listed.
    SqlCondition c;
    if (kind.allowedStates.isEmpty())
        c = SqlCondition::in(u"L.DURUM"_s, {});
    else if (kind.allowedStates.first() != u"*"_s) {
        QVariantList states;
        for (const QString &state : kind.allowedStates)
            states << state;
        c = SqlCondition::in(u"L.DURUM"_s, states);
    }
    if (kind.owner == ItemOwner::Own)
        c = c && SqlCondition(u"A.FIRCEK = :FIRCEK"_s, {{u"FIRCEK"_s, OwnItem}});
    else if (kind.owner == ItemOwner::Received)
        c = c && SqlCondition(u"COALESCE(A.FIRCEK, '') <> :FIRCEK"_s, {{u"FIRCEK"_s, OwnItem}});
    // Both account cases share one test because the statement decides which voucher C is: the
    // entry voucher for EntryAccount, that of the latest movement for CurrentAccount. Both sides
    // are trimmed and NULL reads as blank, so a blank request matches vouchers without a code.
    switch (kind.party) {
    case VoucherParty::Anyone: break;
    case VoucherParty::EntryAccount:
    case VoucherParty::CurrentAccount:
        c = c && SqlCondition(u"COALESCE(TRIM(C.KODU), '') = :KODU"_s, {{u"KODU"_s, request.account.trimmed()}});
        break;
    case VoucherParty::CurrentBank:
        c = c && SqlCondition(u"COALESCE(TRIM(C.BKODU), '') = :BKODU"_s, {{u"BKODU"_s, request.bank.trimmed()}});
        break;
    }
    return c;
}

QString text(const platform::Dataset &rows, int recNo, const QString &field)
{
    return rows.valueAt(recNo, rows.fieldByName(field).index()).toString();
}

} // namespace

PortfolioListStatement portfolioListStatement(PortfolioFamily family, PortfolioListMode mode,
                                              const PortfolioPickRequest &request)
{
    const PortfolioTables tables = portfolioTables(family);
    const bool picking = mode == PortfolioListMode::Pick;
    // Stays null in browse mode, where request.kind is not looked at, so each later use of `kind`
    // has to test it first.
    const PortfolioKind *kind = picking ? portfolioKind(family, request.kind) : nullptr;
    // A kind the family has not lists nothing.
    SqlCondition where = picking ? (kind ? kindCondition(*kind, request) : SqlCondition::in(u"L.DURUM"_s, {}))
                                 : SqlCondition();
    const bool throughEntry = kind && kind->party == VoucherParty::EntryAccount;
    // Browse mode passes an empty list, so no row gets the "X" there.
    const SqlCondition onVoucher = SqlCondition::in(u"A.EREFNO"_s, values(picking ? request.items : QList<double>{}));

    QString sql = u"SELECT CASE WHEN "_s + onVoucher.sql() + u" THEN 'X' ELSE ' ' END AS OKUNDU, "_s
                  + CekDurumSql(u"C.ISLEMTUR"_s, u"CEKDURUM"_s)
                  + u", A.EREFNO, C.KODU AS CKODU, C.BKODU, C.ISLEMTUR, A.BKODU AS ABKODU, A.BANKA, A.SUBE, "
                    "A.HESAPNO, A.CEKNO, A.BORCLU, A.VADE, A.TUTAR, A.DOVKUR, A.DOVKOD, A.TUTARTL, L.DURUM, A.FIRCEK, "
                    "K.FIRMA AS XFIRMA"_s;
    if (family == PortfolioFamily::Note)
        sql += u", A.KEFILADI, A.KEFILADR, A.KEFILVNO, A.KEFILTEL"_s;
    sql += u" FROM "_s + tables.items + u" A JOIN "_s + tables.movements + u" L ON L.EREFNO = A.EREFNO"_s;
    platform::SqlParams params = onVoucher.params();
    // For EntryAccount, B is the item's movement in state PO and C its voucher, while L stays the
    // latest movement. Thus CKODU and XFIRMA name the account the item came from, though DURUM is
    // its present state. Otherwise C is simply the voucher of L.
    if (throughEntry) {
        sql += u" JOIN "_s + tables.movements + u" B ON B.EREFNO = A.EREFNO AND B.DURUM = :XDURUM JOIN "_s
               + tables.vouchers + u" C ON C.BOREFNO = B.BOREFNO"_s;
        params << platform::SqlParam{u"XDURUM"_s, EnteredState};
    } else {
        sql += u" JOIN "_s + tables.vouchers + u" C ON C.BOREFNO = L.BOREFNO"_s;
    }
    // A LEFT JOIN, so that a voucher whose KODU has no account card, such as one made for a bank,
    // still lists its items with an empty XFIRMA.
    sql += u" LEFT JOIN KART K ON K.KODU = C.KODU"_s;
    where = SqlCondition(u"L.EHREFNO = "_s + latestMovement(family, u"EHREFNO"_s)) && where;
    // In portfolio-number order, the order the items came in.
    sql += where.where() + u" ORDER BY A.EREFNO"_s;
    params << where.params();
    return {sql, params};
}

void readPortfolioList(core::Session &session, platform::MemoryDataset &rows, PortfolioFamily family,
                       PortfolioListMode mode, const PortfolioPickRequest &request)
{
    // The old fields are dropped before new ones are added, since the families differ: a dataset
    // last used for notes would otherwise keep the guarantor fields when cheques are read into it.
    rows.close();
    rows.clearFields();
    for (const ListColumn &c : Columns)
        rows.addField(QString::fromUtf16(c.name), c.type, c.size);
    if (family == PortfolioFamily::Note)
        for (const ListColumn &c : GuarantorColumns)
            rows.addField(QString::fromUtf16(c.name), c.type, c.size);
    const PortfolioListStatement statement = portfolioListStatement(family, mode, request);
    platform::Query q(session.DBConn, statement.sql);
    q.exec(statement.params);
    rows.openOn(q);
    rows.first();
}

bool cksecim(platform::Dataset &rows)
{
    if (!rows.isActive() || rows.isEmpty())
        return false;
    // Repeated calls take a fresh row from blank to "E", then "H", then "E" again. An inactive or
    // empty dataset and a row marked "X" return false without entering edit mode.
    platform::Field &mark = rows.fieldByName(u"OKUNDU"_s);
    if (mark.asString() == OnVoucher)
        return false;
    const QString next = mark.asString() == Marked ? Unmarked : Marked;
    rows.edit();
    mark.setValue(next);
    rows.post();
    return true;
}

PortfolioPickPanel ckchoihes(const platform::Dataset &rows, const QDate &voucherDate)
{
    PortfolioPickPanel panel;
    if (!rows.isActive())
        return panel;
    double weighted = 0;
    const int amount = rows.fieldByName(u"TUTAR"_s).index();
    const int due = rows.fieldByName(u"VADE"_s).index();
    const int mark = rows.fieldByName(u"OKUNDU"_s).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
        // Rows with "X" are passed over too: the panel covers what would be added, not what the
        // voucher already holds.
        if (rows.valueAt(recNo, mark).toString() != Marked)
            continue;
        const double value = rows.floatAt(recNo, amount);
        ++panel.count;
        panel.total += value;
        // daysTo gives 0 when either date is invalid, so a row without a due date adds its amount
        // to the total but no weight.
        weighted += value * double(voucherDate.daysTo(rows.valueAt(recNo, due).toDateTime().date()));
    }
    // With a voucher date of 1 March, 100 due on the 11th and 300 due on the 21st weigh 100 * 10 +
    // 300 * 20 = 7000. Over a total of 400 that is 17.5 days, which floor takes to 17 and so to 18
    // March. Before the voucher date floor moves away from it: -1.5 days becomes -2.
    panel.days = panel.total != 0 ? weighted / panel.total : weighted;
    // A part of a day does not reach the next date.
    panel.averageDue = voucherDate.addDays(qint64(std::floor(panel.days)));
    return panel;
}

QList<PortfolioLine> markedPortfolioLines(const platform::Dataset &rows, PortfolioFamily family)
{
    QList<PortfolioLine> lines;
    if (!rows.isActive())
        return lines;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
        if (text(rows, recNo, u"OKUNDU"_s) != Marked)
            continue;
        const auto number = [&](const QString &field) { return rows.floatAt(recNo, rows.fieldByName(field).index()); };
        const auto value = [&](const QString &field) { return text(rows, recNo, field); };
        PortfolioLine line;
        line.EREFNO = number(u"EREFNO"_s);
        // The list's own BKODU belongs to the voucher C; the item's bank code travels as ABKODU
        // and must be read from there.
        line.BKODU = value(u"ABKODU"_s);
        line.BANKA = value(u"BANKA"_s);
        line.SUBE = value(u"SUBE"_s);
        line.HESAPNO = value(u"HESAPNO"_s);
        line.CEKNO = value(u"CEKNO"_s);
        line.TUTAR = number(u"TUTAR"_s);
        line.DOVKUR = number(u"DOVKUR"_s);
        line.DOVKOD = value(u"DOVKOD"_s);
        line.TUTARTL = number(u"TUTARTL"_s);
        line.VADE = rows.valueAt(recNo, rows.fieldByName(u"VADE"_s).index()).toDateTime().date();
        line.FIRCEK = value(u"FIRCEK"_s);
        line.BORCLU = value(u"BORCLU"_s);
        // The guarantor fields exist in the dataset only when it was read for notes, so `family`
        // must be the one given to readPortfolioList.
        if (family == PortfolioFamily::Note) {
            line.KEFILADI = value(u"KEFILADI"_s);
            line.KEFILADR = value(u"KEFILADR"_s);
            line.KEFILVNO = value(u"KEFILVNO"_s);
            line.KEFILTEL = value(u"KEFILTEL"_s);
        }
        lines << line;
    }
    return lines;
}

bool cekkart_aktar(const platform::Dataset &rows, PortfolioFamily family, PortfolioPickTarget *target)
{
    if (!target) {
        core::UyariGoster(family == PortfolioFamily::Cheque ? ChequeVoucherClosed : NoteVoucherClosed);
        return false;
    }
    // With no row marked the target still gets a call, with an empty list, and the result is true:
    // it tells that the window was there, not that lines were added.
    target->appendPicked(markedPortfolioLines(rows, family));
    return true;
}

} // namespace vexa::treasury
