/*
 * Works out which stocks need reordering and turns the listed rows into lines of a supplier order.
 * autoOrderStatement builds the query, load copies its result into a memory dataset behind a mark
 * field, and toggle flips that mark. checkRequest belongs before addLines, which does not test the
 * date or account again. The Columns table feeds both the SELECT list and the dataset's fields,
 * and load depends on the two having the same order.
 */
#include "orders/autoorder/autoorderneeds.h"

#include "orders/documents/orderdocument.h"
#include "orders/documents/satireklesiparis.h"
#include "orders/ordersmessages.h"

#include "core/counters/generatednames.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/lists/rangeconditions.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "stock/prices/prices.h"
#include "treasury/cheques/valuedates.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

using platform::FieldType;
using platform::SqlCondition;

const QString Chosen = u"SEC"_s;
const QString Quantity = u"XSIPMIKTAR"_s;

/// The columns of the list after SEC, as the statement selects them.
const struct
{
    // Names a column of the derived table N and, unchanged, the dataset field that receives it.
    const char *name;
    FieldType type;
    int size;
} Columns[] = {
    {"STOKKOD", FieldType::Text, 30},          {"CINSI", FieldType::Text, 255},
    {"BIRIM", FieldType::Text, 10},            {"RAFKODU", FieldType::Text, 20},
    {"MALPCNS", FieldType::Text, 50},          {"SGRUP1", FieldType::Text, 30},
    {"OK1", FieldType::Text, 50},              {"OK2", FieldType::Text, 50},
    {"OK3", FieldType::Text, 50},              {"OPTSTOK", FieldType::Float, 0},
    {"MAXSTOK", FieldType::Float, 0},          {"KRTSTOK", FieldType::Float, 0},
    {"XSTOKBAKIYE", FieldType::Float, 0},      {"XREZERVE", FieldType::Float, 0},
    {"XACIKALINANSIP", FieldType::Float, 0},   {"XACIKVERILENSIP", FieldType::Float, 0},
    {"XACIKALINANSIP_R", FieldType::Float, 0}, {"XSIPMIKTAR", FieldType::Float, 0},
};

/// A whole number a card holds as text (DegerAl): 0 when empty or not one.
int wholeNumber(const QString &text)
{
    // "18" gives 18; an empty text or "18,5" fails the conversion and gives 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

framework::SqlStatement autoOrderStatement(const AutoOrderConditions &conditions)
{
    const QString target = conditions.level == TargetLevel::Optimum ? u"V.OPTSTOK"_s : u"V.MAXSTOK"_s;
    // What is left to set against the target. With a balance of 10, open received orders of 4 and
    // open given ones of 6, Considered leaves 10 - (4 - 6) = 12; Ignored with 3 reserved leaves 7.
    // For a target of 20 the quantities to order are 8 and 13.
    const QString left = conditions.waiting == WaitingOrders::Considered
                             ? u"V.XSTOKBAKIYE - (V.XACIKALINANSIP - V.XACIKVERILENSIP)"_s
                             : u"V.XSTOKBAKIYE - V.XREZERVE"_s;
    // Under CriticalLevel a row can be listed with a quantity of 0 or less; addLines passes over
    // such rows.
    SqlCondition where = conditions.criterion == ListCriterion::CriticalLevel
                             ? SqlCondition(u"N.KRTSTOK >= N.XSTOKBAKIYE"_s)
                             : SqlCondition(u"N.XSIPMIKTAR > 0"_s);
    where = where
            && framework::textRange(u"N.STOKKOD"_s, u"STOKKOD"_s, conditions.stockFrom.trimmed(),
                                    conditions.stockTo.trimmed())
            && framework::equalWhenGiven(u"N.SGRUP1"_s, conditions.group.trimmed());
    // Array positions 0 to 2 become the columns OK1 to OK3.
    for (std::size_t i = 0; i < conditions.specialCodes.size(); ++i)
        where = where && framework::equalWhenGiven(u"N.OK%1"_s.arg(i + 1), conditions.specialCodes[i].trimmed());
    QStringList columns;
    for (const auto &c : Columns)
        columns << u"N."_s + QLatin1String(c.name);
    // The quantity is computed in the inner SELECT because a WHERE clause cannot use an alias of
    // its own level. The parentheses around %2 matter: without them just the balance would be
    // subtracted and the following term would change its sign.
    return {u"SELECT "_s + columns.join(u", "_s)
                + u" FROM (SELECT V.*, V.XREZERVE AS XACIKALINANSIP_R, COALESCE(%1, 0) - (%2) AS XSIPMIKTAR "
                  "FROM STOKDURUM_VIEW V) N"_s.arg(target, left)
                + where.where() + u" ORDER BY N.STOKKOD"_s,
            where.params()};
}

struct AutoOrderNeeds::Private
{
    explicit Private(core::Session &s)
        : session(s)
    {
        // The mark must stay the first field: load writes it as field 0 and shifts the query's
        // columns by one.
        rows.addField(Chosen, FieldType::Boolean);
        for (const auto &c : Columns)
            rows.addField(QLatin1String(c.name), c.type, c.size);
        // Opened at once, so the dataset can be used before the first load.
        rows.open();
    }

    // Goes by record number, counted from 1, so the loops over the list need not move the current
    // row.
    double quantity(int recNo) const { return rows.valueAt(recNo, rows.fieldByName(Quantity).index()).toDouble(); }

    core::Session &session;
    mutable platform::MemoryDataset rows;
};

AutoOrderNeeds::AutoOrderNeeds(core::Session &session)
    : d(std::make_unique<Private>(session))
{
}

// Defined here because the unique_ptr needs the complete Private to destroy it, and the header
// just declares that type.
AutoOrderNeeds::~AutoOrderNeeds() = default;

platform::MemoryDataset &AutoOrderNeeds::rows() const
{
    return d->rows;
}

void AutoOrderNeeds::load(const AutoOrderConditions &conditions)
{
    const framework::SqlStatement statement = autoOrderStatement(conditions);
    platform::Query q(d->session.DBConn, statement.sql);
    // Runs before the old rows are dropped, so a database error thrown here leaves the previous
    // list in place.
    q.exec(statement.params);
    platform::MemoryDataset &rows = d->rows;
    // Held until the method returns, covering the whole refill and the move to the first row.
    const platform::HeldControls held(rows);
    rows.close();
    rows.open();
    while (q.next()) {
        rows.append();
        rows.field(0).setValue(false);
        // Copies by position: query column 0, STOKKOD, goes to field 1, and so on. A column added
        // to Columns follows by itself; one added to the SELECT alone would shift the rest.
        for (int i = 0; i < q.fieldCount(); ++i)
            rows.field(i + 1).setValue(q.value(i));
        rows.post();
    }
    // Appending leaves the last row current, so the list is put back to its start.
    rows.first();
}

void AutoOrderNeeds::toggle()
{
    platform::MemoryDataset &rows = d->rows;
    if (rows.isEmpty())
        return;
    platform::Field &chosen = rows.fieldByName(Chosen);
    const bool now = !chosen.asBoolean();
    rows.edit();
    chosen.setValue(now);
    rows.post();
}

bool AutoOrderNeeds::hasQuantityToOrder() const
{
    for (int recNo = 1; recNo <= d->rows.recordCount(); ++recNo)
        if (d->quantity(recNo) > 0)
            return true;
    return false;
}

void AutoOrderNeeds::checkRequest(const AutoOrderRequest &request, QObject *sender) const
{
    // Nothing is listed, so there is nothing to explain; the other refusals show a text first.
    if (d->rows.isEmpty())
        throw platform::Abort();
    if (!request.date.isValid()) {
        core::UyariGoster(messages::NoDate);
        throw platform::Abort();
    }
    const QString account = request.account.trimmed();
    if (account.isEmpty()) {
        core::UyariGoster(messages::NoAccount);
        throw platform::Abort();
    }
    core::requireCode(d->session, u"KART"_s, u"KODU"_s, account, {}, QString(), sender);
    // Looks at all rows, marked or not, so with markedOnly addLines may still return 0.
    if (!hasQuantityToOrder()) {
        core::UyariGoster(messages::NoQuantityToOrder);
        throw platform::Abort();
    }
}

int AutoOrderNeeds::addLines(OrderDocument &document, const AutoOrderRequest &request, const QString &kind) const
{
    core::Session &s = d->session;
    const QString account = request.account.trimmed();
    const QString local = s.slot<core::Formats>().DovKod1;
    const QDateTime day(request.date, QTime(0, 0));
    // Filled once and passed with each line, so all lines share one due date and one follow-up
    // reference.
    OrderHeaderValues header;
    header.cFisTip = kind;
    header.dTarih = day;
    header.dSevkTar = day;
    header.dfVade = QDateTime(treasury::ValorTarihi(s, account, request.date), QTime(0, 0));
    header.cTakipRefNo = core::ZamanliAdAl(s, account);
    header.cKodu = account;
    header.cDovKod = local;

    const platform::MemoryDataset &rows = d->rows;
    // Positions are looked up once, ahead of the loop, as they are the same for each row.
    const int code = rows.fieldByName(u"STOKKOD"_s).index();
    const int unit = rows.fieldByName(u"BIRIM"_s).index();
    const int chosen = rows.fieldByName(Chosen).index();
    int added = 0;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
        const double quantity = d->quantity(recNo);
        // Leaves out rows that need nothing, and unmarked ones when just the marked are wanted.
        if (quantity <= 0 || (request.markedOnly && !rows.valueAt(recNo, chosen).toBool()))
            continue;
        OrderLineValues line;
        line.cStokkod = rows.valueTextAt(recNo, code);
        line.cBirim = rows.valueTextAt(recNo, unit);
        const std::optional<stock::LinePrice> price = stock::StokFiyatAl(s, account, line.cStokkod, line.cBirim, kind);
        // Without a price the line gets 0 in the local currency. A price whose currency is blank
        // keeps its amount and is taken as local.
        line.nFiyat = price ? price->price : 0;
        line.cbDovKod = price && !price->currency.trimmed().isEmpty() ? price->currency : local;
        // The call writes the rate after the currency's own reaction: a
        // foreign price takes its currency's rate on the order's date.
        line.nbDovKur = document.rateOf(line.cbDovKod, request.date);
        line.cKdvDah = u"H"_s;
        line.nMiktar = quantity;
        line.nbCarpan = 1;
        // The card's VAT rate arrives as text; one that is not a whole number becomes 0.
        line.nKdv =
            wholeNumber(core::DegerAl(s, u"STOK"_s, u"KDV"_s, SqlCondition::equals(u"STOKKOD"_s, line.cStokkod)));
        try {
            SatirEkleSiparis(s, document, header, line);
        } catch (const platform::Abort &) {
            // The refused line stays half written (a quantity of 1, say);
            // the order keeps only the lines that went in whole.
            if (document.siph.state() == platform::Dataset::State::Insert)
                document.siph.cancel();
            // Passed on after the cleanup, so the walk stops here and the caller gets no count,
            // though earlier lines remain in the document.
            throw;
        }
        ++added;
    }
    return added;
}

} // namespace vexa::orders
