/*
 * Checks, writes and deletes stock movements entered by hand, and keeps a transfer between two
 * depots as a pair of opposite rows in STOKHAR. Form changes go through the price, rate and amount
 * methods, which put their results straight into the record. On a save the check comes first and
 * passes its corrections to the record; the write then replaces the serials and the other half of
 * the pair, and returns the columns it decided itself. On a delete the check is again followed by
 * the removal, which takes the serials and the other half along and logs the movement. The serial
 * memory is shared by loading, checking and writing.
 */
#include "stock/movements/manualmovement.h"

#include "core/checks/codechecks.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/eventlog.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "stock/checks/stockchecks.h"
#include "stock/checks/stockrights.h"
#include "stock/movements/movementsmessages.h"
#include "stock/prices/prices.h"
#include "stock/serials/serialnumbers.h"
#include "stock/stockparameters.h"
#include "treasury/rates/rates.h"

using namespace Qt::StringLiterals;
using vexa::platform::Dataset;
using vexa::platform::SqlCondition;

namespace vexa::stock {

namespace {

const QString Refno = u"REFNO"_s;

/// The columns in which `after` differs from `before`, with their new values.
framework::DecidedValues changedColumns(const StockMovement &before, const StockMovement &after)
{
    const platform::SqlParams was = before.params();
    const platform::SqlParams is = after.params();
    framework::DecidedValues changed;
    // The two lists are compared by position, which works because both come from params() of the
    // same type and so name the same columns in the same order.
    for (qsizetype i = 0; i < is.size(); ++i)
        if (is[i].value != was[i].value)
            changed.append({is[i].name, is[i].value});
    return changed;
}

/// What the checks normalised follows them into the record, without the
/// record's change handlers (which would compute it again).
void follow(Dataset &record, const framework::DecidedValues &values)
{
    for (const framework::DecidedValue &value : values)
        record.setFollowingValue(record.recNo(), record.fieldByName(value.field), value.value);
}

// A blank currency does not count as foreign, so checkRecord asks no rate for it.
bool isForeign(core::Session &session, const QString &currency)
{
    return !currency.trimmed().isEmpty() && !treasury::isLocalCurrency(session, currency);
}

/// The other half of the movement's pair: its origin when it is a
/// counterpart, else its counterparts.
SqlCondition otherHalf(const StockMovement &m)
{
    // For REFNO 11 with REFNOK 10 this selects row 10; for REFNO 10 with REFNOK 0 it selects the
    // rows whose REFNOK is 10, of which there may be none.
    return m.REFNOK != 0 ? SqlCondition::equals(Refno, m.REFNOK) : SqlCondition::equals(u"REFNOK"_s, m.REFNO);
}

/// Deletes the other half with its serials.
void deleteOtherHalf(platform::Database &db, const StockMovement &m)
{
    const SqlCondition half = otherHalf(m);
    // The serials go first: their subselect finds them through the STOKHAR rows that the second
    // statement deletes.
    db.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR"_s + half.where() + u')',
            half.params());
    db.exec(u"DELETE FROM STOKHAR"_s + half.where(), half.params());
}

/// The counterpart of `m` at its target depot: the other direction, the
/// depots and shelves exchanged, pointing at `m`. The entry of a transfer
/// lands on the target shelf, as a slip's transfer line does.
StockMovement counterpartOf(const StockMovement &m, double refNo)
{
    // An exit with REFNO 10 from depot A to depot B gives an entry at B with DEPOKODK A and REFNOK
    // 10, under the key passed in. Quantity, prices and amounts are copied unchanged.
    StockMovement c = m;
    c.REFNO = refNo;
    c.REFNOK = m.REFNO;
    std::swap(c.DEPOKOD, c.DEPOKODK);
    std::swap(c.RAFKODU, c.RAFKODUK);
    c.FISTURU = m.FISTURU == SaleKind ? PurchaseKind : SaleKind;
    c.GC = directionOf(c.FISTURU);
    return c;
}

} // namespace

QString directionOf(const QString &kind)
{
    // Anything other than the purchase kind counts as an exit, so an unknown kind has to be
    // refused before this is called, as checkRecord does.
    return kind == PurchaseKind ? u"G"_s : u"C"_s;
}

// With MIKTAR 3, FIYAT 10, DOVKUR 2 and two decimals, TUTAR is 30, TUTARTL and NETTUTAR are 60 and
// NETFIYAT is 20; in the currency NETTUTARD is 30, NETFIYATD 10 and INDIRIMD 0.
void computeManualAmounts(StockMovement &m, int amountDecimals)
{
    const auto round = [amountDecimals](double x) { return core::Yuvarla(amountDecimals, x); };
    const double rate = m.DOVKUR > 0 ? m.DOVKUR : 1;
    m.TUTAR = m.MIKTAR * m.FIYAT;
    m.TUTARTL = m.TUTAR * rate;
    m.NETTUTAR = m.TUTARTL;
    // A quantity of 0 must not divide; the net amount, itself 0 then, stands in for the price.
    m.NETFIYAT = round(m.MIKTAR != 0 ? m.NETTUTAR / m.MIKTAR : m.NETTUTAR);
    if (m.DOVKUR != 0 && m.DOVKUR != 1) {
        m.NETTUTARD = round(m.TUTAR);
        m.NETFIYATD = m.MIKTAR != 0 ? round(m.NETTUTARD / m.MIKTAR) : m.NETTUTARD;
        m.INDIRIMD = round(m.TUTAR - m.NETTUTARD);
    } else {
        m.NETFIYATD = m.NETFIYAT;
        m.NETTUTARD = m.NETTUTAR;
        // INDIRIM is not computed here; the value the movement came with is copied.
        m.INDIRIMD = m.INDIRIM;
    }
}

struct ManualMovement::Private
{
    Private(core::Session &session, Dataset &record)
        : session(session)
        , record(record)
    {
    }

    core::Session &session;
    // Held by reference: the record belongs to the caller and must outlive this object.
    Dataset &record;
    platform::MemoryDataset serials;
};

ManualMovement::ManualMovement(core::Session &session, Dataset &record)
    : d(std::make_unique<Private>(session, record))
{
    // The serial fields have to be defined before the memory dataset is opened.
    defineSerialFields(session, d->serials);
    d->serials.open();
}

ManualMovement::~ManualMovement() = default;

Dataset &ManualMovement::serials() const
{
    return d->serials;
}

void ManualMovement::loadSerials()
{
    SeriNoYukle(d->session, SerialKey::Refno, d->serials, d->record, SerialLines::Current);
}

StockMovement ManualMovement::newMovement() const
{
    core::Session &s = d->session;
    StockMovement m;
    // Each call asks the counter for a key, so calling this merely to look at the defaults is not
    // free of effect.
    m.REFNO = core::NoAl(s, u"SHREFNO"_s, u"STOKHAR"_s, Refno);
    m.TARIH = platform::civilDateTime(s.Bugun);
    m.FISTURU = SaleKind;
    m.KAYNAK = ManualSource;
    // Has to agree with the kind set above: "C" is what directionOf gives for a sale.
    m.GC = u"C"_s;
    m.MD = u"M"_s;
    m.DOVKOD = s.slot<core::Formats>().DovKod1;
    m.BCARPAN = 1;
    m.KDVDAH = u"H"_s;
    m.DEPOKOD = parameters::DefaultDepot.read(s);
    m.HASARLI = u"H"_s;
    m.GARANTI = u"H"_s;
    return m;
}

void ManualMovement::fillNewRecord(Dataset &record) const
{
    const platform::SqlParams values = newMovement().params();
    // Columns outside this list, such as STOKKOD, MIKTAR, FIYAT and DOVKUR, keep what the record
    // holds, although newMovement has a value for them too.
    static const QStringList defaults{u"REFNO"_s,    u"TARIH"_s,   u"FISTURU"_s, u"KAYNAK"_s,   u"GC"_s,       u"MD"_s,
                                      u"DOVKOD"_s,   u"FISNO"_s,   u"REFNOK"_s,  u"ISKONTO"_s,  u"ISKONTO2"_s, u"ISKONTO3"_s,
                                      u"CREFNO"_s,   u"IFISNO"_s,  u"KDV"_s,     u"BCARPAN"_s,  u"KDVDAH"_s,   u"DEPOKOD"_s,
                                      u"RAFKODU"_s,  u"HASARLI"_s, u"GARANTI"_s};
    for (const platform::SqlParam &value : values)
        if (defaults.contains(value.name))
            record.fieldByName(value.name).setValue(value.value);
}

void ManualMovement::takePrice(Dataset &record, bool &setting) const
{
    const StockMovement m = StockMovement::fromRecord(record);
    const std::optional<LinePrice> price = StokFiyatAl(d->session, m.KODU, m.STOKKOD, m.BIRIM, m.FISTURU);
    if (!price)
        return;
    // The flag goes back to its former value rather than to false, so a caller that had already
    // set it keeps it set.
    const bool was = setting;
    setting = true;
    record.fieldByName(u"FIYAT"_s).setValue(price->price);
    record.fieldByName(u"DOVKOD"_s).setValue(price->currency);
    record.fieldByName(u"BIRIM"_s).setValue(price->unit);
    record.fieldByName(u"ACIKLAMA"_s).setValue(price->description);
    setting = was;
}

void ManualMovement::takeRate(Dataset &record) const
{
    platform::Field &rate = record.fieldByName(u"DOVKUR"_s);
    // A rate already present stays, even when it belonged to the previous currency; to get a new
    // one the field must be 0 first.
    if (rate.asFloat() != 0)
        return;
    rate.setValue(rateOf(record.fieldByName(u"DOVKOD"_s).asString(), record.fieldByName(u"TARIH"_s).asDateTime().date()));
}

void ManualMovement::recomputeAmounts(Dataset &record) const
{
    // The amounts are worked out on a copy, and the results alone are written back. MIKTAR, FIYAT
    // and DOVKUR are not touched, so their change handlers are not set off again.
    StockMovement m = StockMovement::fromRecord(record);
    computeManualAmounts(m, d->session.slot<core::Formats>().CarDec);
    const std::pair<const char *, double> amounts[] = {{"TUTAR", m.TUTAR},         {"TUTARTL", m.TUTARTL},
                                                       {"NETTUTAR", m.NETTUTAR},   {"NETFIYAT", m.NETFIYAT},
                                                       {"NETTUTARD", m.NETTUTARD}, {"NETFIYATD", m.NETFIYATD},
                                                       {"INDIRIMD", m.INDIRIMD}};
    for (const auto &[field, value] : amounts)
        record.fieldByName(QLatin1String(field)).setValue(value);
}

double ManualMovement::rateOf(const QString &currency, const QDate &day) const
{
    // No currency gives 0, which takeRate treats as no rate yet, while the local currency gives 1.
    if (currency.trimmed().isEmpty())
        return 0;
    return isForeign(d->session, currency) ? treasury::nearestRate(d->session, currency.trimmed(), day) : 1;
}

void ManualMovement::checkRecord(Dataset &record)
{
    core::Session &s = d->session;
    StockMovement m = StockMovement::fromRecord(record);
    // The movement as entered is kept so that the end can tell which columns the checks changed.
    // The record itself is not written before all checks have passed.
    const StockMovement entered = m;
    if (m.KAYNAK != ManualSource)
        core::refuse(s, messages::OtherSourceOnSave);
    core::abortUnless(core::DonemKontrol(s, m.TARIH));
    if (m.MIKTAR == 0)
        core::refuse(s, messages::NoQuantity);
    if (m.GARANTI != "H"_L1 && m.GARANTI != "E"_L1)
        core::refuse(s, messages::WarrantyEOrH);
    if (m.FISTURU != PurchaseKind && m.FISTURU != SaleKind)
        core::refuse(s, messages::KindAlisOrSatis);
    // The direction is derived from the kind again, whatever GC the record held, because the
    // balance check below depends on it.
    m.GC = directionOf(m.FISTURU);

    const SqlCondition ofItem = SqlCondition::equals(u"STOKKOD"_s, m.STOKKOD);
    core::requireCode(s, u"STOKBIRIM"_s, u"BIRIM"_s, m.BIRIM, ofItem, m.STOKKOD);
    // Both the movement's own shelf and the one at the target depot are checked.
    for (const QString &shelf : {m.RAFKODU, m.RAFKODUK}) {
        core::requireCode(s, u"STOKRAF"_s, u"RAFKODU"_s, shelf);
        core::abortUnless(RafKoduKontrol(s, shelf, core::Notify::Show));
    }
    // The unit's factor before the balance is checked: with the factor the
    // record held (1 for a new one), an exit of boxes would be checked as
    // so many pieces.
    m.BCARPAN = unitFactorOf(s, m.STOKKOD, m.BIRIM);
    core::abortUnless(StokBakiyeKontrol(s, m.STOKKOD, m.DEPOKOD, m.RAFKODU, m.REFNO, m.MIKTAR, m.BCARPAN, m.GC,
                                        StopNotice::Add));
    core::abortUnless(SeriNoKontrol(s, m.STOKKOD, d->serials, m.REFNO));

    // The movement's own depot is required. A blank target depot is not refused here: it means
    // there is no counterpart.
    if (m.DEPOKOD.trimmed().isEmpty())
        core::refuse(s, messages::NoDepot);
    for (const QString &depot : {m.DEPOKOD, m.DEPOKODK}) {
        core::requireCode(s, u"DEPO"_s, u"DEPOKOD"_s, depot);
        core::abortUnless(DepoKoduKontrol(s, depot, core::Notify::Show));
    }
    // Booked at a rate of 1, a foreign movement would count its currency
    // as local money.
    if (isForeign(s, m.DOVKOD) && m.DOVKUR == 0)
        core::refuse(s, m.DOVKOD.trimmed() + messages::NoRateForMovement);
    // GC and BCARPAN are set above, so they reach the record here if they differ from what was
    // entered.
    follow(record, changedColumns(entered, m));
}

framework::DecidedValues ManualMovement::writeRecord(platform::Transaction &, const Dataset &record)
{
    core::Session &s = d->session;
    platform::Database &db = s.DBConn;
    const StockMovement entered = StockMovement::fromRecord(record);
    // The line's stored serials go even when its memory holds none of them
    // any more, which the serial save alone would leave.
    db.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO = :REFNO"_s, {{Refno, entered.REFNO}});
    // The serials are saved from the form's record held by this object, not from the parameter, so
    // both must stand for the same movement.
    SeriNoKaydet(s, SerialKey::Refno, d->serials, d->record, 0, SerialLines::Current);
    // Uses the movement as entered, because REFNOK is cleared below and a saved counterpart could
    // no longer find its origin. Saving row 11 with REFNOK 10 deletes row 10, keeps 11 as the
    // origin and, with a target depot, adds a new row pointing at 11.
    deleteOtherHalf(db, entered);

    // The saved half is the origin of its pair, also when it has no target
    // depot any more: a counterpart left pointing at a deleted origin would
    // be rebuilt by nobody.
    StockMovement m = entered;
    m.REFNOK = 0;
    m.AKTAR2.clear();
    // A new record is inserted; otherwise its row is updated under the same REFNO, so the serials
    // just saved still belong to it.
    if (record.state() == Dataset::State::Insert)
        insertMovement(db, m);
    else
        updateMovement(db, m);

    // The counterpart is made anew on each save, with a fresh key. Its serials are copied from the
    // stored ones of the saved half, so those must be in the table by now.
    if (!m.DEPOKODK.trimmed().isEmpty()) {
        const StockMovement counterpart = counterpartOf(m, core::NoAl(s, u"SHREFNO"_s, u"STOKHAR"_s, Refno));
        insertMovement(db, counterpart);
        db.exec(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) SELECT :COUNTERPART, SERINO FROM STOKHAR_SNO "
                "WHERE STHARREFNO = :REFNO ORDER BY SERINO"_s,
                {{u"COUNTERPART"_s, counterpart.REFNO}, {Refno, m.REFNO}});
    }
    // The pair as written: the counterpart's exit of a transfer entered as
    // an entry too.
    guardStockBalances(s, SqlCondition::equals(Refno, m.REFNO) || SqlCondition::equals(u"REFNOK"_s, m.REFNO));
    // REFNOK and AKTAR2 are the columns changed here; they are returned so that the caller learns
    // the stored values that differ from its record.
    return changedColumns(entered, m);
}

void ManualMovement::checkRemoval(const Dataset &record)
{
    // A record still being inserted has no stored row, so there is nothing to check; removeRecord
    // skips it for the same reason.
    if (record.state() == Dataset::State::Insert)
        return;
    core::Session &s = d->session;
    const StockMovement m = StockMovement::fromRecord(record);
    if (m.KAYNAK != ManualSource)
        core::refuse(s, messages::OtherSourceOnDelete);
    core::abortUnless(core::DonemKontrol(s, m.TARIH));
    core::abortUnless(core::RefnoKontrol(m.REFNO));
}

void ManualMovement::removeRecord(platform::Transaction &, const Dataset &record)
{
    if (record.state() == Dataset::State::Insert)
        return;
    core::Session &s = d->session;
    platform::Database &db = s.DBConn;
    const StockMovement m = StockMovement::fromRecord(record);
    // What is deleted is what is stored, whatever the memory holds now.
    db.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO = :REFNO"_s, {{Refno, m.REFNO}});
    // The other half is found through REFNO and REFNOK of the record, so deleting either half
    // removes both.
    deleteOtherHalf(db, m);

    const core::TableDictionary stokhar = core::TableDictionary::read(db, u"STOKHAR"_s);
    // The log entry shows values as the table dictionary displays them, not as they are stored.
    const auto shown = [&](const QString &column, const QVariant &value) {
        return core::displayedValue(s, stokhar, column, value);
    };
    core::LogBilgiYaz(s, u"STOKHAR"_s, u"D"_s, u"OLDREFNO="_s + platform::fieldvalue::text(m.REFNO, platform::FieldType::Float),
                      QString(),
                      u"Stok Kod: "_s + shown(u"STOKKOD"_s, m.STOKKOD) + u",Tarih: "_s + shown(u"TARIH"_s, m.TARIH)
                          + u",Miktar: "_s + shown(u"MIKTAR"_s, m.MIKTAR) + u",Tutar: "_s + shown(u"TUTAR"_s, m.TUTAR));
    // The movement's own row goes last, after its serials, its other half and the log entry. The
    // entry names this half alone, by its REFNO.
    deleteMovement(db, m.REFNO);
}

} // namespace vexa::stock
