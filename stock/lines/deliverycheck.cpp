/*
 * Compares what a document's lines ask for with what is handed over, in a list held in memory.
 * mHesap fills the list and has to run first; isle then changes VERILEN of at most one row per
 * call, and finish judges the result. What links them is ONAY: deliveryState derives it when a row
 * is filled and again when its quantity changes, so finish reads the states and adds up no
 * quantities itself. The database is read for item names and barcodes.
 */
#include "stock/lines/deliverycheck.h"

#include "core/messages/messageservice.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "stock/barcodes/barcodeentry.h"
#include "stock/lines/deliverycheckmessages.h"

#include <QHash>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

/// Quantities meet when they agree to far below any quantity's decimals.
bool same(double a, double b)
{
    // An exact comparison would fail on sums of decimals: 0.1 + 0.2 is not exactly 0.3 in a
    // double, but the difference is far below 1e-9.
    return std::abs(a - b) < 1e-9;
}

constexpr double LargestQuantity = 999999;

} // namespace

QString deliveryState(double ordered, double delivered, double given)
{
    // With 10 ordered and 4 delivered before, giving 6 makes 10 and yields E, giving 7 makes 11
    // and yields H, giving 5 makes 9 and yields the empty string. Equality is tested first, so a
    // rounding error just above the order does not count as H.
    const double sum = given + delivered;
    if (same(sum, ordered))
        return u"E"_s;
    return sum > ordered ? u"H"_s : QString();
}

DeliveryCheck::DeliveryCheck()
{
    using platform::FieldType;
    dbSiparis.addField(u"STBARKOD"_s, FieldType::Text, 50);
    dbSiparis.addField(u"STOKKOD"_s, FieldType::Text, 30);
    dbSiparis.addField(u"CINSI"_s, FieldType::Text, 50);
    dbSiparis.addField(u"MIKTAR"_s, FieldType::Float);
    dbSiparis.addField(u"BIRIM"_s, FieldType::Text, 15);
    dbSiparis.addField(u"TESLIMEDILEN"_s, FieldType::Float);
    dbSiparis.addField(u"VERILEN"_s, FieldType::Float);
    dbSiparis.addField(u"TUTAR"_s, FieldType::Float);
    dbSiparis.addField(u"ONAY"_s, FieldType::Text, 1);
    dbSiparis.addField(u"SIPHNO"_s, FieldType::Float);
    dbSiparis.open();
}

void DeliveryCheck::mHesap(platform::Database &db, const platform::Dataset &FdSet, DeliveryCaller FcGelYer)
{
    // A column the caller's lines lack reads as an empty value, which becomes empty text or 0 in
    // the list instead of an error.
    const auto value = [&FdSet](int recNo, const char *name) {
        const platform::Field *field = FdSet.findField(QLatin1String(name));
        return field ? FdSet.valueAt(recNo, field->index()) : QVariant();
    };
    QVariantList codes;
    for (int recNo = 1; recNo <= FdSet.recordCount(); ++recNo)
        codes << value(recNo, "STOKKOD").toString();
    QHash<QString, QString> names;
    // One query fetches the names for all lines; without lines there are no codes to ask for and
    // it is skipped. A code not found in STOK gets an empty name.
    if (!codes.isEmpty()) {
        const platform::SqlCondition ofLines = platform::SqlCondition::in(u"STOKKOD"_s, codes);
        platform::Query q(db, u"SELECT STOKKOD, CINSI FROM STOK WHERE "_s + ofLines.sql());
        q.exec(ofLines.params());
        while (q.next())
            names.insert(q.text(u"STOKKOD"_s), q.text(u"CINSI"_s));
    }
    const bool order = FcGelYer == DeliveryCaller::Order;
    dbSiparis.close();
    dbSiparis.open();
    for (int recNo = 1; recNo <= FdSet.recordCount(); ++recNo) {
        dbSiparis.append();
        const auto set = [this](const char *name, const QVariant &v) { dbSiparis.fieldByName(QLatin1String(name)).setValue(v); };
        const QString code = value(recNo, "STOKKOD").toString();
        const double ordered = value(recNo, "MIKTAR").toDouble();
        // A slip's lines start at 0 even if the dataset has columns of these names.
        const double delivered = order ? value(recNo, "TESLIMEDILEN").toDouble() : 0;
        const double given = order ? value(recNo, "VERILEN").toDouble() : 0;
        set("SIPHNO", value(recNo, "SIPHNO"));
        set("STOKKOD", code);
        set("STBARKOD", value(recNo, "STBARKOD"));
        set("MIKTAR", ordered);
        set("BIRIM", value(recNo, "BIRIM"));
        set("CINSI", names.value(code));
        set("TESLIMEDILEN", delivered);
        set("VERILEN", given);
        set("TUTAR", value(recNo, "TUTARTL").toDouble());
        set("ONAY", deliveryState(ordered, delivered, given));
        dbSiparis.post();
    }
    dbSiparis.first();
}

bool DeliveryCheck::locateStock(const QString &stockCode)
{
    return dbSiparis.locate(u"STOKKOD"_s, stockCode, platform::LocateOption::CaseInsensitive);
}

DeliveryCheck::Outcome DeliveryCheck::isle(platform::Database &db, const QString &barcode, const QString &stockCode,
                                           double quantity, Change change)
{
    // Tested before the other checks, so 1000000 returns without a message even when both codes
    // are empty; 999999 itself still passes.
    if (quantity > LargestQuantity)
        return Outcome::Ignored;
    if ((barcode.isEmpty() && stockCode.isEmpty()) || quantity <= 0) {
        core::UyariGoster(messages::EnterBarcodeAndQuantity);
        return Outcome::Refused;
    }
    QString code = stockCode;
    // A known barcode overrides the typed code. An unknown one leaves the typed code in force, and
    // if none was typed the call ends as Refused without a message.
    if (!barcode.isEmpty())
        if (const std::optional<ScannedBarcode> scanned = findScannedBarcode(db, barcode))
            code = scanned->stockCode;
    if (code.isEmpty())
        return Outcome::Refused;
    if (!dbSiparis.locate(u"STOKKOD"_s, code)) {
        core::UyariGoster(messages::BarcodeStockNotFound);
        return Outcome::Refused;
    }
    platform::Field &given = dbSiparis.fieldByName(u"VERILEN"_s);
    // Taking 0.1 three times from 0.3 ends a hair below 0 in doubles, which is why the test below
    // accepts a result that is the same as 0.
    const double after = change == Change::Add ? given.asFloat() + quantity : given.asFloat() - quantity;
    // Nothing can be given back beyond what was given.
    if (after < 0 && !same(after, 0))
        return Outcome::Found;
    dbSiparis.edit();
    given.setValue(after);
    dbSiparis.fieldByName(u"STBARKOD"_s).setValue(barcode);
    // ONAY is derived from the new quantity within the same edit, so both reach the row in one
    // post.
    dbSiparis.fieldByName(u"ONAY"_s).setValue(deliveryState(dbSiparis.fieldByName(u"MIKTAR"_s).asFloat(),
                                                            dbSiparis.fieldByName(u"TESLIMEDILEN"_s).asFloat(), after));
    dbSiparis.post();
    return Outcome::Found;
}

bool DeliveryCheck::finish()
{
    const int state = dbSiparis.fieldByName(u"ONAY"_s).index();
    bool incomplete = false;
    // The loop goes on past incomplete rows, because an H further down has to block before the
    // user is asked anything. Values are read by row number, so the cursor moves only to the row
    // that blocks.
    for (int recNo = 1; recNo <= dbSiparis.recordCount(); ++recNo) {
        const QString onay = dbSiparis.valueAt(recNo, state).toString();
        if (onay == QLatin1String("H")) {
            dbSiparis.setRecNo(recNo);
            core::UyariGoster(messages::OverDelivered);
            return false;
        }
        incomplete = incomplete || onay.isEmpty();
    }
    // The question appears only when some row is incomplete; an empty list passes without one.
    return !incomplete
        || core::MesajGoster(messages::IncompleteGoOn, u"Uyarı"_s, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet;
}

} // namespace vexa::stock
