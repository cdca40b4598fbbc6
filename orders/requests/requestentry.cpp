/*
 * Holds a new group of requests in memory, one header record (talepm) over several lines (talep),
 * and stores each line as its own TALEP row. newEntry prepares both datasets, and lines then come
 * from the screen or through SatirEkleTalep. At the save checkRecord must run first, since it
 * posts the pending line and completes the devices; writeRecord then copies the header values into
 * the lines and inserts them. NoChange is the shared switch that keeps the new-line defaults from
 * being applied while the code itself rewrites lines.
 */
#include "orders/requests/requestentry.h"

#include "orders/requests/requestsmessages.h"
#include "orders/requests/requestsparameters.h"

#include "core/counters/generatednames.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/recordhistory.h"
#include "core/messages/refusal.h"
#include "core/parameters/coreparameters.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/users/personnel.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "stock/checks/stockrights.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

using platform::Field;
using platform::SqlCondition;

namespace {

const QString RequestTable = u"TALEP"_s;
const QString RequestKeyCounter = u"TALEPREFNO"_s;

/// The header values every line takes at the save.
constexpr const char *HeaderColumns[] = {"KODU",      "TARIH", "TALEPEDEN", "KARSILAMATURU", "TAKIPREFNO", "TALEPONAY",
                                         "OK1",       "OK2",   "YETKIKODU", "DEPOKOD",       "DEPOKODK",   "ACIKLAMA"};

QString entryText(const platform::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name)).asString();
}

// Leaves the dataset out of edit when the value is already there, so passing the same header value
// again changes nothing.
void setIfDifferent(platform::Dataset &d, const QString &name, const QVariant &value)
{
    Field &f = d.fieldByName(name);
    if (f.value() == value)
        return;
    if (!d.isEditing())
        d.edit();
    f.setValue(value);
}

} // namespace

// Header and lines are both built from the columns of TALEP, which is what lets
// fillLinesFromHeader copy values between them by name.
RequestEntry::RequestEntry(core::Session &session)
    : m_session(session)
{
    for (platform::MemoryDataset *d : {&talepm, &talep}) {
        core::AlanlariOlustur(session, RequestTable, *d);
        // Half-filled records have to be postable while they are edited; checkRecord tests what a
        // line needs at the save.
        for (int i = 0; i < d->fieldCount(); ++i)
            d->field(i).setRequired(false);
    }
    // The names are taken before STOKADI is added, because TalepSatirYaz binds one parameter for
    // each of them. STOKADI is for display, and collecting it here would bind it to the insert.
    for (int i = 0; i < talep.fieldCount(); ++i)
        m_columns << talep.field(i).name();
    talep.addField(u"STOKADI"_s, platform::FieldType::Text, 50).setLabel(u"Cinsi"_s);
    talep.events().onNewRecord = [this](platform::Dataset &) {
        if (!NoChange)
            talepNewRecord();
    };
    talepm.open();
    talep.open();
}

RequestEntry::~RequestEntry() = default;

void RequestEntry::newEntry()
{
    core::Session &s = m_session;
    talep.close();
    talep.open();
    // A header already in edit is kept and only gets the defaults below; otherwise the header
    // dataset is reopened and a new record appended.
    if (!talepm.isEditing()) {
        talepm.close();
        talepm.open();
        talepm.append();
    }
    talepm.fieldByName(u"TARIH"_s).setValue(platform::civilDateTime(s.Bugun));
    talepm.fieldByName(u"KARSILAMATURU"_s).setValue(u"T"_s);
    talepm.fieldByName(u"TALEPEDEN"_s).setValue(core::PersKoduAl(s));
    talepm.fieldByName(u"TALEPONAY"_s).setValue(parameters::NewRequestApproval.read(s));
    // The code comes from the user's own KULLANH row, and only with the parameter on; otherwise
    // YETKIKODU is not touched.
    if (core::parameters::CardTakesUserRightCode.read(s))
        talepm.fieldByName(u"YETKIKODU"_s)
            .setValue(core::DegerAl(s, u"KULLANH"_s, u"YETKIKODU"_s, SqlCondition::equals(u"KNO"_s, s.KullaniciKodu)));
    // Leaves one blank line in insert state, which SatirEkleTalep recognises and fills instead of
    // adding another.
    talep.append();
}

void RequestEntry::talepNewRecord()
{
    // A screen key only: it orders the lines while they are edited; the
    // save takes the stored keys anew.
    talep.fieldByName(u"REFNO"_s).setValue(core::NoAl(m_session, RequestKeyCounter, RequestTable, u"REFNO"_s));
    // checkRecord accepts only "E" or "H" as warranty, so the default lets an untouched line pass.
    talep.fieldByName(u"GARANTI"_s).setValue(u"H"_s);
    talep.fieldByName(u"KAPALI"_s).setValue(u"H"_s);
    talep.fieldByName(u"BCARPAN"_s).setValue(1.0);
}

// Brings the header to the given date and account, then adds and posts one line. The codes are not
// checked here but at the save, and the result is true whenever the call returns.
bool RequestEntry::SatirEkleTalep(const QDateTime &dTarih, const QString &cKodu, const QString &cStokKod,
                                  const QString &cBirim, double nMiktar, const QDateTime &dIstenenTarih)
{
    setIfDifferent(talepm, u"TARIH"_s, dTarih);
    // The stored account is trimmed before comparing, so padding alone does not count as a change,
    // which setIfDifferent would not allow for.
    if (entryText(talepm, "KODU").trimmed() != cKodu) {
        if (!talepm.isEditing())
            talepm.edit();
        talepm.fieldByName(u"KODU"_s).setValue(cKodu);
    }
    // The blank line a new entry starts with takes the first one.
    const bool blank = talep.state() == platform::Dataset::State::Insert && entryText(talep, "STOKKOD").trimmed().isEmpty();
    if (!blank) {
        if (talep.isEditing())
            talep.post();
        talep.append();
    }
    talep.fieldByName(u"STOKKOD"_s).setValue(cStokKod);
    talep.fieldByName(u"BIRIM"_s).setValue(cBirim);
    talep.fieldByName(u"MIKTAR"_s).setValue(nMiktar);
    talep.fieldByName(u"ISTENENTARIH"_s).setValue(dIstenenTarih);
    talep.post();
    return true;
}

// A new code is written together with the stock's unit and the line stays in edit for the other
// values; committing the code the line already has posts it. Entering A1 on a line with B2 sets
// code and unit, and entering A1 once more finishes the line.
void RequestEntry::stockCodeCommitted(const QString &code)
{
    if (!talep.isActive())
        return;
    if (code == entryText(talep, "STOKKOD")) {
        if (talep.isEditing())
            talep.post();
        return;
    }
    if (!talep.isEditing())
        talep.edit();
    talep.fieldByName(u"STOKKOD"_s).setValue(code);
    talep.fieldByName(u"BIRIM"_s)
        .setValue(core::DegerAl(m_session, u"STOK"_s, u"BIRIM"_s, SqlCondition::equals(u"STOKKOD"_s, code)));
}

// Moves the current line by step places by swapping contents with the line there. With three
// lines, step 1 on the last gives position 4 and nothing moves.
void RequestEntry::moveLine(int step)
{
    // Posted first because the values are read by record number below, and a pending change has to
    // be among them.
    if (talep.isEditing())
        talep.post();
    const int from = talep.recNo();
    const int to = from + step;
    if (talep.isEmpty() || to < 1 || to > talep.recordCount())
        return;
    // Exchanging the screen keys and sorting by them again is exchanging
    // every other value of the two lines.
    const int key = talep.fieldByName(u"REFNO"_s).index();
    // Both lines are copied before either is written; otherwise the first write would destroy
    // values the second still needs.
    QVariantList a;
    QVariantList b;
    for (int i = 0; i < talep.fieldCount(); ++i) {
        a << talep.valueAt(from, i);
        b << talep.valueAt(to, i);
    }
    const QScopedValueRollback quiet(NoChange, true);
    const auto write = [&](int recNo, const QVariantList &values) {
        talep.setRecNo(recNo);
        talep.edit();
        for (int i = 0; i < talep.fieldCount(); ++i)
            if (i != key)
                talep.field(i).setValue(values[i]);
        talep.post();
    };
    // With keys 11 and 12, the contents trade places while 11 stays first. The target is written
    // last, so the cursor ends on the line that was moved.
    write(from, b);
    write(to, a);
}

// The distinct codes in line order, blanks left out. Reading by record number leaves the cursor
// and a line in edit where they are.
QStringList RequestEntry::stockCodes() const
{
    QStringList codes;
    const int column = talep.fieldByName(u"STOKKOD"_s).index();
    for (int r = 1; r <= talep.recordCount(); ++r) {
        const QString code = talep.valueTextAt(r, column).trimmed();
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    return codes;
}

// Runs the checks from the header to the lines and stops at the first failure. It also changes
// data: the pending line is posted, and lines without a device get the header's.
void RequestEntry::checkRecord(platform::Dataset &record)
{
    core::Session &s = m_session;
    // A line still being typed would otherwise be missing from the empty test.
    if (talep.isEditing())
        talep.post();
    core::abortUnless(core::DonemKontrol(s, record.fieldByName(u"TARIH"_s).asDateTime().date()));
    if (talep.isEmpty())
        core::refuse(s, messages::NoLines, messages::Warning);
    const QString right = entryText(record, "YETKIKODU").trimmed();
    if (!right.isEmpty())
        core::abortUnless(core::YetkiKoduKontrol(s, right, core::Notify::Show));
    for (const char *depot : {"DEPOKOD", "DEPOKODK"}) {
        const QString code = entryText(record, depot).trimmed();
        if (code.isEmpty())
            continue;
        core::requireCode(s, u"DEPO"_s, u"DEPOKOD"_s, code);
        core::abortUnless(stock::DepoKoduKontrol(s, code, core::Notify::Show));
    }
    const QString account = entryText(record, "KODU").trimmed();
    const QString headerDevice = entryText(record, "SISNO").trimmed();
    const QScopedValueRollback quiet(NoChange, true);
    // A refusal leaves the loop with the cursor on the line concerned; only a complete pass
    // returns to the first line.
    for (talep.first(); !talep.eof(); talep.next()) {
        const QString code = entryText(talep, "STOKKOD").trimmed();
        if (code.isEmpty())
            core::refuse(s, messages::StockCodeMissing, messages::Warning);
        core::requireCode(s, u"STOK"_s, u"STOKKOD"_s, code);
        // Each line keeps its own device; a line without one takes the
        // header's, checked as its own.
        QString device = entryText(talep, "SISNO").trimmed();
        if (device.isEmpty() && !headerDevice.isEmpty()) {
            talep.edit();
            talep.fieldByName(u"SISNO"_s).setValue(headerDevice);
            talep.post();
            device = headerDevice;
        }
        // The added condition requires the device to be registered under the header's account, not
        // merely to exist.
        if (!device.isEmpty())
            core::requireCode(s, u"TEKNIKT"_s, u"SISNO"_s, device, SqlCondition::equals(u"KODU"_s, account));
        const QString warranty = entryText(talep, "GARANTI");
        if (warranty != u"E" && warranty != u"H")
            core::refuse(s, messages::WarrantyEorH, messages::Warning);
    }
    talep.first();
}

void RequestEntry::fillLinesFromHeader(const QString &tracking)
{
    const QScopedValueRollback quiet(NoChange, true);
    for (talep.first(); !talep.eof(); talep.next()) {
        talep.edit();
        for (const char *column : HeaderColumns)
            talep.fieldByName(QLatin1String(column)).setValue(talepm.fieldByName(QLatin1String(column)).value());
        // Has to follow the loop over HeaderColumns, which also copies TAKIPREFNO and would put
        // the header's possibly empty value back.
        talep.fieldByName(u"TAKIPREFNO"_s).setValue(tracking);
        talep.fieldByName(u"GARANTI"_s).setValue(entryText(talep, "GARANTI").toUpper());
        talep.post();
    }
    talep.first();
}

// Settles the tracking number first, since all lines share it: the header's own, or a generated
// one based on the account, or on the table name when there is no account. The number is returned
// as a decided value, and m_tracking is set only after the inserts have gone through.
framework::DecidedValues RequestEntry::writeRecord(platform::Transaction &, const platform::Dataset &record)
{
    QString tracking = entryText(record, "TAKIPREFNO").trimmed();
    if (tracking.isEmpty()) {
        const QString account = entryText(record, "KODU").trimmed();
        tracking = core::ZamanliAdAl(m_session, account.isEmpty() ? RequestTable : account);
    }
    fillLinesFromHeader(tracking);
    TalepSatirYaz();
    m_tracking = tracking;
    return {{u"TAKIPREFNO"_s, tracking}};
}

// Prepares one insert and runs it again for each line with fresh values. Lines are read by record
// number, so keys are taken in the order shown on screen.
void RequestEntry::TalepSatirYaz()
{
    core::Session &s = m_session;
    platform::Query insert(s.DBConn);
    core::InsertSQLAyarla(s, RequestTable, insert);
    const int rows = talep.recordCount();
    for (int r = 1; r <= rows; ++r) {
        // This stored key replaces the screen key in the binding below and also finds the new row
        // for its history entry, so the history call must come after the insert.
        const double key = core::NoAl(s, RequestKeyCounter, RequestTable, u"REFNO"_s);
        for (const QString &column : m_columns) {
            const Field &f = talep.fieldByName(column);
            insert.bind(u":"_s + column, column == u"REFNO" ? QVariant(key) : talep.valueAt(r, f.index()));
        }
        insert.exec();
        core::KayitLogla(s, RequestTable, SqlCondition::equals(u"REFNO"_s, key), {}, u"I"_s, 0);
    }
}

void RequestEntry::checkRemoval(const platform::Dataset &)
{
    // The entry only adds requests: a stored one is deleted in its own editor.
    throw platform::Abort();
}

// Left empty because checkRemoval aborts before a removal can get this far.
void RequestEntry::removeRecord(platform::Transaction &, const platform::Dataset &) {}

} // namespace vexa::orders::requests
