/*
 * Creates a TEKNIKT row for each serial of a sale that is not on file yet. The public functions
 * only settle the source document and the method, the last of them from a firm parameter, and then
 * rely on makeCards. That function reads the header and the customer's account once into a Sale,
 * walks the lines and their serials, builds a Card by the chosen method and inserts it. Rows are
 * inserted one by one on the session's connection, so the existence check also finds a serial
 * repeated within the same call.
 */
#include "invoicing/devices/devicecards.h"

#include "invoicing/invoicingparameters.h"

#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "stock/serials/serialnumbers.h"

#include <QDate>

#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;

namespace {

// Selects the column that reveals a known device and the place the card's descriptive texts come
// from, the line or the stock card.
enum class Method { First, Second };

QString text(const platform::Query &q, const char *field)
{
    return q.text(QLatin1String(field));
}

/// What every card of the call shares: the customer, the document and the
/// warranty's end.
struct Sale
{
    QString customer;
    QDateTime invoiceDate;
    QString invoiceNumber;
    QDate warrantyEnd;
    QString address, district, city, telephone, region, dealer;
};

/// The sale the header describes, or none when it makes no cards.
std::optional<Sale> saleOf(core::Session &s, const Dataset &header, DeviceCardSource source, Method method)
{
    const platform::Field &shipped = header.fieldByName(u"SEVKTAR"_s);
    // A null SEVKTAR becomes an invalid date, which the check below turns away together with dates
    // that are too early.
    const QDate shipment = shipped.isNull() ? QDate() : shipped.asDateTime().date();
    if (header.fieldByName(u"FISTURU"_s).asString() != u"Satış"_s || !shipment.isValid()
        || shipment <= QDate(1899, 12, 30))
        return std::nullopt;
    // The default for both sources. For an invoice a positive parameter replaces it, so 3 years
    // give 36 months, while 0 or less keeps the 24.
    int months = 24;
    if (source == DeviceCardSource::Invoice) {
        if (const int years = parameters::WarrantyYears.read(s); years > 0)
            months = years * 12;
    }
    // A waybill's first method names the invoice it became.
    const bool invoiceOfWaybill = source == DeviceCardSource::Waybill && method == Method::First;
    const platform::Field &date = header.fieldByName(invoiceOfWaybill ? u"FTARIH"_s : u"TARIH"_s);
    Sale sale;
    sale.customer = header.fieldByName(u"KODU"_s).asString();
    // Uses the same lower limit as SEVKTAR. A date that fails it leaves invoiceDate invalid but
    // does not stop the cards.
    if (!date.isNull() && date.asDateTime().date() > QDate(1899, 12, 30))
        sale.invoiceDate = date.asDateTime();
    sale.invoiceNumber = header.fieldByName(invoiceOfWaybill ? u"FATURANO"_s : u"EVRAKNO"_s).asString().left(15);
    // Calendar months are added, so 29 February plus 24 months ends on 28 February.
    sale.warrantyEnd = shipment.addMonths(months);
    platform::Query account(s.DBConn, u"SELECT ADRES, SEMT, SEHIR, TELEFON, BOLGEKOD, BAYI FROM KART WHERE KODU = :KODU"_s);
    account.exec({{u"KODU"_s, sale.customer}});
    // A customer without a KART row still gets cards, with the address, telephone, region and
    // dealer left empty.
    if (account.next()) {
        sale.address = text(account, "ADRES");
        sale.district = text(account, "SEMT");
        // The card keeps the city in 15 characters.
        sale.city = text(account, "SEHIR").left(15);
        sale.telephone = text(account, "TELEFON");
        sale.region = text(account, "BOLGEKOD");
        sale.dealer = text(account, "BAYI");
    }
    return sale;
}

// A bound parameter cannot stand for a column, so the name becomes part of the SQL text and
// callers pass it as a literal; the value is bound.
bool exists(core::Session &s, const char *column, const QString &value)
{
    platform::Query q(s.DBConn, u"SELECT 1 FROM TEKNIKT WHERE "_s + QLatin1String(column) + u" = :V"_s);
    q.exec({{u"V"_s, value}});
    return q.next();
}

/// The card's columns besides the sale's, in the order they are bound.
struct Card
{
    QString sisno, system, brand, model, product;
    // Null unless stockCard fills them for an invoice, and bound as they are, so the insert names
    // B001 to B005 in every case.
    QVariant b[5];
};

// Reads the battery columns from the current row of `lines`, so the cursor must stand on the line
// the serial belongs to.
void insertCard(core::Session &s, const Sale &sale, const Card &card, const Dataset &lines, const QString &serial)
{
    const auto line = [&lines](const char *field) { return lines.fieldByName(QLatin1String(field)).value(); };
    platform::SqlParams values{{u"KODU"_s, sale.customer},
                               {u"SISNO"_s, card.sisno},
                               {u"SISTEM"_s, card.system},
                               {u"MARKA"_s, card.brand},
                               {u"MOD"_s, card.model},
                               {u"UKODU"_s, card.product},
                               {u"KAPASITE"_s, line("BATARYA")},
                               {u"AKUADET"_s, lines.fieldByName(u"AKUADET"_s).asFloat()},
                               {u"AKUGUC"_s, line("AKUGUC")},
                               {u"SERINO"_s, serial.left(50)},
                               {u"FATTAR"_s, sale.invoiceDate},
                               {u"FATNO"_s, sale.invoiceNumber},
                               {u"GBITTAR"_s, QDateTime(sale.warrantyEnd, QTime(0, 0))},
                               {u"ADRES1"_s, sale.address},
                               {u"SEMT"_s, sale.district},
                               {u"SEHIR"_s, sale.city},
                               {u"TELEFON"_s, sale.telephone},
                               {u"ALANKOD"_s, sale.region},
                               {u"BAYI"_s, sale.dealer}};
    // Index 0 to 4 becomes B001 to B005.
    for (int i = 0; i < 5; ++i)
        values.append({u"B00"_s + QString::number(i + 1), card.b[i]});
    QStringList columns;
    QStringList placeholders;
    // Names and placeholders come from the same list as the values, so a new column needs just one
    // more entry there.
    for (const platform::SqlParam &value : std::as_const(values)) {
        columns << value.name;
        placeholders << u':' + value.name;
    }
    s.DBConn.exec(u"INSERT INTO TEKNIKT ("_s + columns.join(u", "_s) + u") VALUES ("_s + placeholders.join(u", "_s)
                      + u')',
                  values);
}

/// Method 1's device number: the first free running number from `n` on,
/// which the call keeps for its next serial.
QString freeDeviceNumber(core::Session &s, const QString &serial, int &n)
{
    const QString stem = serial.left(40).trimmed() + u"##"_s;
    // Serial "A1" gets "A1##1", or "A1##2" when the first is taken. The counter then stays at 2,
    // so a following "B7" starts with "B7##2".
    while (exists(s, "SISNO", stem + QString::number(n)))
        ++n;
    return stem + QString::number(n);
}

Card stockCard(core::Session &s, const QString &stock, const QString &serial, DeviceCardSource source)
{
    Card card;
    // Set before the query, so a stock code that is not found still yields a card with its device
    // number and empty texts.
    card.sisno = serial.left(50);
    platform::Query q(s.DBConn, u"SELECT SGRUP1, MARKA, UALTKODU, UKODU, B001, B002, B003, B004, B005 FROM STOK "
                                "WHERE STOKKOD = :STOKKOD"_s);
    q.exec({{u"STOKKOD"_s, stock}});
    if (!q.next())
        return card;
    card.system = text(q, "SGRUP1").left(50);
    card.brand = text(q, "MARKA").left(50);
    card.model = text(q, "UALTKODU").left(50);
    card.product = text(q, "UKODU").left(50);
    // The B columns start at index 4 of the SELECT list, so a column added before them shifts what
    // is read here.
    if (source == DeviceCardSource::Invoice)
        for (int i = 0; i < 5; ++i)
            card.b[i] = q.value(4 + i);
    return card;
}

void makeCards(core::Session &s, const Dataset &header, Dataset &lines, DeviceCardSource source, Method method)
{
    const std::optional<Sale> sale = saleOf(s, header, source, method);
    // These exits come before the cursor is moved, so `lines` stays on its current row when there
    // is nothing to make.
    if (!sale || !lines.isActive() || lines.isEmpty())
        return;
    // Lives outside both loops, so serials of different lines share one running number.
    int running = 1;
    for (lines.first(); !lines.eof(); lines.next()) {
        for (const QString &serial : stock::lineSerials(s.DBConn, lines.fieldByName(u"REFNO"_s).asFloat())) {
            if (method == Method::First) {
                // The check and the insert cut the serial to the same 50 characters; with
                // different cuts a longer serial would never be found again.
                if (exists(s, "SERINO", serial.left(50)))
                    continue;
                Card card;
                // Group and brand stay empty in this method, as the line supplies only model and
                // product.
                card.sisno = freeDeviceNumber(s, serial, running);
                card.model = lines.fieldByName(u"MODEL"_s).asString();
                card.product = lines.fieldByName(u"URUN"_s).asString();
                insertCard(s, *sale, card, lines, serial);
            } else {
                // The number tested is the one stockCard gives the card, so a second run over the
                // same lines adds nothing.
                if (exists(s, "SISNO", serial.left(50)))
                    continue;
                insertCard(s, *sale, stockCard(s, lines.fieldByName(u"STOKKOD"_s).asString(), serial, source), lines, serial);
            }
        }
    }
    lines.first();
}

} // namespace

void fat2teknikt(core::Session &session, const Dataset &header, Dataset &lines)
{
    makeCards(session, header, lines, DeviceCardSource::Invoice, Method::First);
}

void irs2teknikt(core::Session &session, const Dataset &header, Dataset &lines)
{
    makeCards(session, header, lines, DeviceCardSource::Waybill, Method::First);
}

void fat2teknikt2(core::Session &session, const Dataset &header, Dataset &lines)
{
    makeCards(session, header, lines, DeviceCardSource::Invoice, Method::Second);
}

void irs2teknikt2(core::Session &session, const Dataset &header, Dataset &lines)
{
    makeCards(session, header, lines, DeviceCardSource::Waybill, Method::Second);
}

// Here the parameter may also turn the cards off, whereas the four functions above make them
// without asking it.
void makeDeviceCards(core::Session &session, const Dataset &header, Dataset &lines, DeviceCardSource source)
{
    switch (parameters::DeviceCards.read(session)) {
    case parameters::DeviceCardsFromInvoice::First:
        makeCards(session, header, lines, source, Method::First);
        break;
    case parameters::DeviceCardsFromInvoice::Second:
        makeCards(session, header, lines, source, Method::Second);
        break;
    case parameters::DeviceCardsFromInvoice::None:
        break;
    }
}

} // namespace vexa::invoicing
