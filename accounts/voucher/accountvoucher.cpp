/*
 * Keeps one account voucher, a header record with its lines in memory, consistent while it is
 * edited, then stores or erases it. Handlers on the fields turn an amount entered in BORC or
 * ALACAK into TUTAR, BA and TUTARTL and refresh the header totals; the NoChange flag mutes them
 * while code writes the lines itself. A save runs checkRecord, writeRecord and recordCommitted in
 * that order: the first also rewrites the lines, the second stores header and movements, the third
 * puts the new keys into the lines. Removal runs checkRemoval, then removeRecord. The header's
 * CFISNO ties all stored movements to the voucher.
 */
#include "accounts/voucher/accountvoucher.h"

#include "accounts/accountsmessages.h"
#include "accounts/voucher/voucherkinds.h"
#include "core/checks/codechecks.h"
#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/valuelookup.h"
#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/parameters/coreparameters.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/forms/heldbackhandlers.h"
#include "framework/forms/modellines.h"
#include "ledger/ledgerchecks.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/checks/treasurychecks.h"
#include "treasury/rates/rates.h"

#include <QScopedValueRollback>
#include <QSet>
#include <optional>

namespace vexa::accounts {

using platform::Dataset;
using platform::Field;
using platform::SqlCondition;

namespace {

const QString Borc = QStringLiteral("BORC");
const QString Alacak = QStringLiteral("ALACAK");
const QString Dovkod = QStringLiteral("DOVKOD");
const QString Tutar = QStringLiteral("TUTAR");
const QString TutarTL = QStringLiteral("TUTARTL");
// BA holds the side of a line: "B" adds to the BORC total, and toplamal counts every other value,
// blank included, as ALACAK.
const QString Ba = QStringLiteral("BA");
const QString Kodu = QStringLiteral("KODU");
const QString Cfisno = QStringLiteral("CFISNO");
const QString Tarih = QStringLiteral("TARIH");

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// The header must already have its fields, because bindHandlers looks up TARIH and EVRAKNO. The
// lines get theirs here, and the steps build on each other: dictionary fields, the two entry
// columns, the firm name lookup, then the handlers.
AccountVoucher::AccountVoucher(core::Session &session, Dataset &header, platform::MemoryDataset &lines)
    : m_session(session)
    , m_header(header)
    , m_lines(lines)
    , m_kart(session.DBConn)
    , m_movements(session)
    , m_headerRow(core::UpdateSQLOlusturConn(QStringLiteral("CARIHARM"), session.DBConn).updater())
{
    core::AlanlariOlusturConn(session, QStringLiteral("CARIHAR"), lines, session.DBConn);
    // A new line's key is the movement service's to give at the save.
    lines.fieldByName(QStringLiteral("CREFNO")).setRequired(false);
    // BORC and ALACAK are entry columns beside the fields of CARIHAR. A line's amount is kept in
    // TUTAR with its side in BA, and load() spreads the two over these columns again.
    lines.addField(Borc, platform::FieldType::Float).setLabel(QStringLiteral("Borç"));
    lines.addField(Alacak, platform::FieldType::Float).setLabel(QStringLiteral("Alacak"));

    // The condition is false for every row, so this yields the two columns and no data. The lookup
    // can be bound to it at once; kartqryupd() later swaps in the accounts the lines use.
    m_kart.setSql(QStringLiteral("SELECT KODU, FIRMA FROM KART WHERE 1=0"));
    m_kart.open();
    core::LookupField firma;
    firma.dataset = &lines;
    firma.name = QStringLiteral("FIRMA");
    firma.size = 50;
    firma.label = QStringLiteral("Firma");
    firma.keyFields = {Kodu};
    firma.lookupDataset = &m_kart;
    firma.lookupKeyFields = {Kodu};
    firma.resultField = QStringLiteral("FIRMA");
    m_names.bind({firma});
    bindHandlers();
}

AccountVoucher::~AccountVoucher() = default;

// The handlers capture this, so the voucher has to live for as long as the two datasets can fire
// them.
void AccountVoucher::bindHandlers()
{
    platform::DatasetEvents &events = m_lines.events();
    events.onNewRecord = [this](Dataset &) { cariharNewRecord(); };
    // Rewrites made under NoChange post without checkLine, which is meant for lines the user
    // enters.
    events.beforePost = [this](Dataset &) {
        if (!NoChange)
            checkLine();
    };
    // A stored voucher keeps its lines; only a new one may lose one.
    events.beforeDelete = [this](Dataset &) {
        if (!lLastDSetStateIsInsert)
            throw platform::Abort();
    };
    events.afterDelete = [this](Dataset &) { toplamal(); };

    for (const QString &amount : {Borc, Alacak})
        m_lines.fieldByName(amount).setOnChange([this, amount](Field &f) {
            // The zero written into the opposite column or into a new line must not count as an
            // entry; otherwise it would take over the side and the amount of the line.
            if (!NoChange && f.asFloat() > 0)
                edtcolumn_exit(amount);
        });
    // No NoChange test is needed here, as edtcolumn_exit makes it first.
    m_lines.fieldByName(Dovkod).setOnChange([this](Field &f) {
        if (!isBlank(f.asString()))
            edtcolumn_exit(Dovkod);
    });
    m_lines.fieldByName(Kodu).setOnChange([this](Field &) {
        if (!NoChange)
            kartqryupd();
    });
    // TUTARTL depends on the rate of the voucher's date, so a new date makes the converted amounts
    // of all lines out of date.
    m_header.fieldByName(Tarih).setOnChange([this](Field &) { reconvertLines(); });
    m_header.fieldByName(QStringLiteral("EVRAKNO")).setOnChange([this](Field &) { evraknoChange(); });
}

// Null means no header record or a FISTURU that is not in the list, and callers must cope with it:
// such a voucher accepts both sides, gets ICINSI "F" on new lines and skips the balance check.
const VoucherKind *AccountVoucher::kind() const
{
    if (!m_header.isActive() || m_header.isEmpty())
        return nullptr;
    const QString code = m_header.fieldByName(QStringLiteral("FISTURU")).asString().trimmed();
    for (const VoucherKind &k : accountVoucherKinds())
        if (k.code == code)
            return &k;
    return nullptr;
}

// 0 stands for "no voucher"; load() queries nothing for keys below 1.
double AccountVoucher::cfisno() const
{
    return m_header.isActive() && !m_header.isEmpty() ? m_header.fieldByName(Cfisno).asFloat() : 0;
}

MovementSource AccountVoucher::source() const
{
    return MovementSource::linked(QStringLiteral("C"), Cfisno, cfisno());
}

// The order matters. The key comes first because load() and the first line read it, and FISTURU
// has to be set before append(), since the new line takes its ICINSI and BA from the kind. The
// header must already be in a state that accepts values.
void AccountVoucher::newVoucher(const QString &kindCode)
{
    core::Session &s = m_session;
    lLastDSetStateIsInsert = true;
    m_header.fieldByName(Cfisno).setValue(core::NoAl(s, QStringLiteral("CARIHARCFISNO"), QStringLiteral("CARIHARM"), Cfisno));
    {
        // The new voucher has no lines to convert yet.
        const QScopedValueRollback quiet(NoChange, true);
        m_header.fieldByName(Tarih).setValue(platform::civilDateTime(s.Bugun));
    }
    m_header.fieldByName(QStringLiteral("FISTURU")).setValue(kindCode);
    // When the parameter is on, the voucher starts with the lowest YETKIKODU recorded for the
    // current user in KULLANH.
    if (core::parameters::CardTakesUserRightCode.read(s))
        m_header.fieldByName(QStringLiteral("YETKIKODU"))
            .setValue(core::DegerAl(s, QStringLiteral("KULLANH"), QStringLiteral("MIN(YETKIKODU)"),
                                    SqlCondition::equals(QStringLiteral("KNO"), s.KullaniciKodu)));
    // With the newly drawn key this clears out the lines of the voucher shown before. NoChange is
    // back to its earlier value when load() returns, so the append below can fill in its defaults.
    load();
    if (!m_lines.isActive())
        m_lines.open();
    m_lines.append();
}

void AccountVoucher::cariharNewRecord()
{
    // Lines appended while NoChange is set come from stored records and must not be overwritten
    // with defaults.
    if (NoChange)
        return;
    core::Session &s = m_session;
    const VoucherKind *k = kind();
    const QString icinsi = k ? k->ICINSI : QStringLiteral("F");
    Dataset &l = m_lines;
    l.fieldByName(Dovkod).setValue(s.slot<core::Formats>().DovKod1);
    l.fieldByName(QStringLiteral("HTARIH")).setValue(platform::civilDateTime(s.Bugun));
    l.fieldByName(QStringLiteral("KA")).setValue(QStringLiteral("C"));
    for (const QString &amount : {Tutar, TutarTL, Borc, Alacak})
        l.fieldByName(amount).setValue(0);
    l.fieldByName(QStringLiteral("ICINSI")).setValue(icinsi);
    // Left empty when the kind fixes no side; edtcolumn_exit then sets it from the column the user
    // fills.
    l.fieldByName(Ba).setValue(k ? k->BA : QString());
    l.fieldByName(Cfisno).setValue(cfisno());
    // A line with ICINSI "N" needs a cash box, and checkLine refuses it without one. The proposal
    // is the lowest KASAKOD of all boxes for an administrator, or the lowest one listed for the
    // user in KULLANHK.
    if (icinsi == QLatin1String("N")) {
        const bool administrator = core::isAdministrator(s);
        l.fieldByName(QStringLiteral("KASAKOD"))
            .setValue(administrator ? core::DegerAl(s, QStringLiteral("KASAM"), QStringLiteral("MIN(KASAKOD)"), {})
                                    : core::DegerAl(s, QStringLiteral("KULLANHK"), QStringLiteral("MIN(KASAKOD)"),
                                                    SqlCondition::equals(QStringLiteral("KNO"), s.KullaniciKodu)));
    }
}

// Converts the current line's TUTAR at the date of the header, not at the line's own HTARIH; a
// header without a date uses Bugun. A blank currency counts as local, and the comparison ignores
// case and outer spaces, so "usd " equals "USD" and returns TUTAR unconverted.
double AccountVoucher::localAmount() const
{
    const core::Session &s = m_session;
    const double tutar = m_lines.fieldByName(Tutar).asFloat();
    const QString currency = m_lines.fieldByName(Dovkod).asString().trimmed();
    const QString local = s.slot<core::Formats>().DovKod1.trimmed();
    if (currency.isEmpty() || currency.compare(local, Qt::CaseInsensitive) == 0)
        return tutar;
    const Field &tarih = m_header.fieldByName(Tarih);
    const QDate day = tarih.isNull() ? s.Bugun : tarih.asDateTime().date();
    return treasury::DovizCevir(m_session, currency, local, true, day, tutar, {});
}

// Entering 250 in ALACAK on a line that had 100 in BORC, for a kind without a fixed side, sets BA
// to "A", BORC to 0 and TUTAR to 250, then TUTARTL and the totals. Called for DOVKOD, it leaves
// side and amount alone and only converts again.
void AccountVoucher::edtcolumn_exit(const QString &fieldName)
{
    if (NoChange || !m_lines.isEditing())
        return;
    // The writes below fire the same field handlers; without the flag they would call back into
    // this method.
    const QScopedValueRollback quiet(NoChange, true);
    const VoucherKind *k = kind();
    Dataset &l = m_lines;
    const bool debit = fieldName == Borc;
    if (debit || fieldName == Alacak) {
        // A column the kind does not take is set back to 0, silently.
        if (k && !(debit ? k->debit : k->credit)) {
            l.fieldByName(fieldName).setValue(0);
            // Leaving here keeps TUTAR, BA and the other column as they were before the refused
            // entry.
            return;
        }
        // A kind with its own BA has already set the side on the new line, and the entry must not
        // override it.
        if (!k || k->BA.isEmpty())
            l.fieldByName(Ba).setValue(debit ? QStringLiteral("B") : QStringLiteral("A"));
        l.fieldByName(debit ? Alacak : Borc).setValue(0);
        l.fieldByName(Tutar).setValue(l.fieldByName(fieldName).asFloat());
    }
    l.fieldByName(TutarTL).setValue(localAmount());
    toplamal();
}

void AccountVoucher::reconvertLines()
{
    if (NoChange || !m_lines.isActive() || m_lines.isEmpty())
        return;
    framework::forEachLine(m_lines, NoChange, [this](Dataset &l) {
        const double local = localAmount();
        // Posting only on a difference leaves unaffected lines alone, such as those in the local
        // currency. For 100 in a foreign currency whose rate goes from 30 to 32, TUTARTL moves
        // from 3000 to 3200.
        if (local != l.fieldByName(TutarTL).asFloat()) {
            l.edit();
            l.fieldByName(TutarTL).setValue(local);
            l.post();
        }
    });
    toplamal();
}

// Reads the lines by record number, counted from 1, so the cursor stays put and no scrolling
// disturbs a line being edited. Nothing happens unless the header is being edited, as the totals
// are written into it.
void AccountVoucher::toplamal()
{
    if (!m_header.isEditing() || !m_lines.isActive())
        return;
    const int ba = m_lines.fieldByName(Ba).index();
    const int local = m_lines.fieldByName(TutarTL).index();
    double borc = 0;
    double alacak = 0;
    for (int rec = 1; rec <= m_lines.recordCount(); ++rec)
        (m_lines.valueAt(rec, ba).toString() == QLatin1String("B") ? borc : alacak) += m_lines.valueAt(rec, local).toDouble();
    // Rounding happens once, on the sums. At two decimals, two lines of 0.004 add up to 0.008 and
    // give 0.01, while rounding each line first would give 0.
    const int decimals = m_session.slot<core::Formats>().CarDec;
    m_header.fieldByName(QStringLiteral("TBORCTL")).setValue(core::Yuvarla(decimals, borc));
    m_header.fieldByName(QStringLiteral("TALACAKTL")).setValue(core::Yuvarla(decimals, alacak));
}

// Compares the header totals, not the lines, so toplamal() has to run first. Rounding both sides
// keeps binary residue from failing a balanced voucher: 0.1 + 0.2 matches 0.3 at two decimals.
bool AccountVoucher::virmankontrol() const
{
    const int decimals = m_session.slot<core::Formats>().CarDec;
    return core::Yuvarla(decimals, m_header.fieldByName(QStringLiteral("TBORCTL")).asFloat())
           == core::Yuvarla(decimals, m_header.fieldByName(QStringLiteral("TALACAKTL")).asFloat());
}

// Loads the accounts of all lines with one query, each code once. The firm name column looks its
// values up in this result, so it must be rerun when a KODU changes.
void AccountVoucher::kartqryupd()
{
    QSet<QString> seen;
    QVariantList codes;
    const int kodu = m_lines.fieldByName(Kodu).index();
    for (int rec = 1; m_lines.isActive() && rec <= m_lines.recordCount(); ++rec) {
        const QString code = m_lines.valueAt(rec, kodu).toString().trimmed();
        if (!code.isEmpty() && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    }
    // Without codes a false condition stands in for an IN over an empty list, and the result is
    // simply empty.
    const SqlCondition accounts = codes.isEmpty() ? SqlCondition(QStringLiteral("1=0")) : SqlCondition::in(Kodu, codes);
    m_kart.setSql(QStringLiteral("SELECT KODU, FIRMA FROM KART") + accounts.where(), accounts.params());
    m_kart.refresh();
}

void AccountVoucher::evraknoChange()
{
    // setValue below fires this handler again; the flag ends that second call at once. It is
    // separate from NoChange, so the lines' handlers are not affected.
    if (m_writingEvrakno)
        return;
    Field &evrakno = m_header.fieldByName(QStringLiteral("EVRAKNO"));
    const std::optional<QString> prefix = core::typedNumberPrefix(evrakno.asString(), evrakno.size());
    // No prefix means that the text is kept as typed.
    if (!prefix)
        return;
    const QScopedValueRollback writing(m_writingEvrakno, true);
    evrakno.setValue(*prefix);
}

void AccountVoucher::checkLine()
{
    Dataset &l = m_lines;
    core::BosAlanKontrol(l);
    const auto stop = [this](const QString &message) { core::refuse(m_session, message); };
    if (isBlank(l.fieldByName(Kodu).asString()))
        stop(messages::AccountCodeMissing);
    if (isBlank(l.fieldByName(Dovkod).asString()))
        stop(QStringLiteral("Döviz Kodu boş geçilemez."));
    // The sign is taken after rounding to CarDec, so at two decimals an amount of 0.004 counts as
    // zero and is refused, as is a negative one.
    if (core::roundedSign(m_session.slot<core::Formats>().CarDec, l.fieldByName(Tutar).asFloat()) <= 0)
        stop(messages::AmountMissing);
    Field &kasakod = l.fieldByName(QStringLiteral("KASAKOD"));
    if (l.fieldByName(QStringLiteral("ICINSI")).asString() == QLatin1String("N")) {
        if (isBlank(kasakod.asString()))
            stop(messages::CashBoxMissing);
        core::abortUnless(treasury::KasaKoduKontrol(m_session, kasakod.asString(), core::Notify::Show));
    } else if (!isBlank(kasakod.asString())) {
        // Other kinds of line carry no cash box; one left over from an earlier ICINSI is dropped
        // quietly as the line is posted.
        kasakod.clear();
    }
}

// More than a check: it closes the open line, stamps and converts all lines, recalculates the
// totals and clears codes that do not belong. It therefore has to run before write(), which stores
// what it leaves behind.
void AccountVoucher::checkSave()
{
    core::Session &s = m_session;
    const auto refuse = [&s](const QString &text) { core::refuse(s, text); };
    const Field &tarih = m_header.fieldByName(Tarih);
    if (m_header.fieldByName(Cfisno).isNull() || tarih.isNull())
        refuse(messages::MissingInformation);
    core::abortUnless(core::DonemKontrol(s, tarih.asDateTime()));
    core::abortUnless(core::YetkiKoduKontrol(s, m_header.fieldByName(QStringLiteral("YETKIKODU")).asString(), core::Notify::Show));
    if (m_lines.isEditing()) {
        // newVoucher() opens a line in advance. If the user never touched it, it is discarded,
        // since posting it would be refused for its missing account. Any other open line is posted
        // and goes through checkLine.
        if (m_lines.state() == Dataset::State::Insert && !m_lines.isModified())
            m_lines.cancel();
        else
            m_lines.post();
    }
    // Tested after the open line is settled, so a voucher holding nothing but an untouched line
    // counts as empty.
    if (m_lines.isEmpty())
        refuse(messages::NoLines);

    // Every line as the save writes it: the voucher's date and key, its
    // amount in the local currency of that date.
    const QVariant date = tarih.value();
    const double key = cfisno();
    framework::forEachLine(m_lines, NoChange, [&](Dataset &l) {
        l.edit();
        l.fieldByName(QStringLiteral("HTARIH")).setValue(date);
        l.fieldByName(Cfisno).setValue(key);
        l.fieldByName(TutarTL).setValue(localAmount());
        l.post();
    });
    // The lines may have just been converted at another rate, so the totals are brought up to date
    // before the balance is compared.
    toplamal();
    const VoucherKind *k = kind();
    if (k && k->balanced && !virmankontrol())
        refuse(messages::Unbalanced);

    // The codes are checked in a second pass, after the cheaper balance test. MASKOD belongs to
    // "B" lines: there it is checked, on other lines it is removed.
    framework::forEachLine(m_lines, NoChange, [&](Dataset &l) {
        const QString maskod = l.fieldByName(QStringLiteral("MASKOD")).asString();
        const QString muhkodu = l.fieldByName(QStringLiteral("MUHKODU")).asString();
        const bool keepsExpense = l.fieldByName(Ba).asString() == QLatin1String("B");
        core::requireCode(s, QStringLiteral("KART"), Kodu, l.fieldByName(Kodu).asString());
        if (keepsExpense) {
            core::requireCode(s, QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), maskod);
            core::abortUnless(treasury::MasrafKoduKontrol(s, maskod));
        }
        core::requireCode(s, QStringLiteral("MHHESAPPLAN"), QStringLiteral("HESAPKODU"), muhkodu);
        core::abortUnless(ledger::HesapKoduKontrol(s, muhkodu, core::Notify::Show));
        core::requireCode(s, QStringLiteral("MHMASRAF"), QStringLiteral("MASMERKOD"), l.fieldByName(QStringLiteral("MASMERKOD")).asString());
        if (!keepsExpense && !isBlank(maskod)) {
            l.edit();
            l.fieldByName(QStringLiteral("MASKOD")).clear();
            l.post();
        }
    });
    // A posted line that would change or go: warned or refused by the ledger setting.
    m_movements.checkReplace(source(), movements());
}

// Builds the movements from the lines in their order, leaving out lines without an account.
// recordCommitted() relies on exactly this order and this skipping to match keys to lines.
QList<AccountMovement> AccountVoucher::movements() const
{
    QList<AccountMovement> rows;
    const QString yetkikodu = m_header.fieldByName(QStringLiteral("YETKIKODU")).asString();
    const QDateTime date = m_header.fieldByName(Tarih).asDateTime();
    const QString local = m_session.slot<core::Formats>().DovKod1;
    platform::MemoryDataset &l = m_lines;
    // The loop moves the real cursor of the lines although the method is const, so the position is
    // noted here and restored at the end, with the bound controls held meanwhile.
    const int current = l.recNo();
    const platform::HeldControls held(l);
    for (l.first(); !l.eof(); l.next()) {
        AccountMovement m = AccountMovement::fromRecord(l);
        if (isBlank(m.KODU))
            continue;
        // These values come from the voucher and overrule whatever the line holds, so all its
        // movements share one key, date and YETKIKODU.
        m.KA = QStringLiteral("C");
        m.CFISNO = cfisno();
        m.HTARIH = date;
        m.YETKIKODU = yetkikodu;
        if (isBlank(m.DOVKOD))
            m.DOVKOD = local;
        rows << m;
    }
    l.setRecNo(current);
    return rows;
}

void AccountVoucher::write(platform::Transaction &)
{
    // Runs before anything is written. The voucher's own CFISNO is passed along so that saving it
    // again does not collide with its own number.
    core::checkDocumentNumberFree(m_session.DBConn, QStringLiteral("CARIHARM"), QStringLiteral("EVRAKNO"),
                                  m_header.fieldByName(QStringLiteral("EVRAKNO")).asString(), {Cfisno}, {},
                                  {m_header.fieldByName(Cfisno).value()});
    if (m_header.state() == Dataset::State::Insert)
        m_headerRow->insertRow(m_session.DBConn, m_header);
    else
        m_headerRow->modifyRow(m_session.DBConn, m_header);
    // The keys are kept for recordCommitted(); the lines themselves stay untouched until then, so
    // a failed save leaves no keys in them that were never stored.
    m_writtenKeys = m_movements.replace(source(), movements());
}

// Reads the database rather than m_lines, so changes not yet saved play no part in an erase or its
// checks.
QList<AccountMovement> AccountVoucher::storedLines()
{
    QList<AccountMovement> rows;
    platform::Query q(m_session.DBConn,
                      QStringLiteral("SELECT CREFNO FROM CARIHAR WHERE KA='C' AND CFISNO=:CFISNO ORDER BY CREFNO"));
    q.bind(Cfisno, cfisno()).exec();
    // All keys are fetched before the first load, so the movement service does not run its reads
    // in the middle of this result.
    QList<double> keys;
    while (q.next())
        keys << q.number(QStringLiteral("CREFNO"));
    for (double crefno : keys)
        rows << m_movements.load(crefno);
    return rows;
}

// The period must be open for the voucher's date, its key must be valid, and each stored line's
// ledger voucher must allow the removal. One failing line stops the whole erase.
void AccountVoucher::checkErase()
{
    core::abortUnless(core::DonemKontrol(m_session, m_header.fieldByName(Tarih).asDateTime()));
    core::abortUnless(core::RefnoKontrol(cfisno()));
    for (const AccountMovement &line : storedLines())
        core::abortUnless(ledger::MuhasebeFisKontrol(m_session, line.MHFISNO));
}

void AccountVoucher::erase(platform::Transaction &)
{
    // Each line's cash line and its event row ("Kodu: …,Tarih: …,Tutar: …"),
    // as a hand-entered movement goes; then the movements and the header.
    for (const AccountMovement &line : storedLines())
        m_movements.eraseEntryLinks(line);
    // Follows the loop because storedLines() reads the very rows that go here.
    m_movements.remove(source());
    m_headerRow->deleteRow(m_session.DBConn, m_header);
}

void AccountVoucher::checkRecord(Dataset &)
{
    checkSave();
}

framework::DecidedValues AccountVoucher::writeRecord(platform::Transaction &transaction, const Dataset &)
{
    write(transaction);
    // No values are reported back from here; the new keys reach the lines through
    // recordCommitted().
    return {};
}

void AccountVoucher::recordCommitted()
{
    const QString yetkikodu = m_header.fieldByName(QStringLiteral("YETKIKODU")).asString();
    Field &crefno = m_lines.fieldByName(QStringLiteral("CREFNO"));
    Field &lineYetkikodu = m_lines.fieldByName(QStringLiteral("YETKIKODU"));
    const int kodu = m_lines.fieldByName(Kodu).index();
    const platform::HeldControls held(m_lines);
    // The keys come in the order of the lines with an account, as written.
    qsizetype next = 0;
    for (int rec = 1; rec <= m_lines.recordCount() && next < m_writtenKeys.size(); ++rec) {
        if (isBlank(m_lines.valueAt(rec, kodu).toString()))
            continue;
        m_lines.setFollowingValue(rec, crefno, m_writtenKeys.at(next++));
        m_lines.setFollowingValue(rec, lineYetkikodu, yetkikodu);
    }
    // Emptied so that a later call cannot hand the same keys out again.
    m_writtenKeys.clear();
}

void AccountVoucher::checkRemoval(const Dataset &record)
{
    // A record still in Insert state was never stored, so there is nothing to check here, nor to
    // erase in removeRecord.
    if (record.state() != Dataset::State::Insert)
        checkErase();
}

void AccountVoucher::removeRecord(platform::Transaction &transaction, const Dataset &record)
{
    if (record.state() != Dataset::State::Insert)
        erase(transaction);
}

void AccountVoucher::load()
{
    // Filling the lines sets amounts and codes; with the handlers active, each of them would
    // recalculate the line or query the accounts.
    const QScopedValueRollback quiet(NoChange, true);
    platform::MemoryDataset &l = m_lines;
    // Asked before the lines go: a read that fails leaves them shown.
    std::optional<platform::Query> q;
    if (const double key = cfisno(); key >= 1) {
        q.emplace(m_session.DBConn, QStringLiteral("SELECT * FROM CARIHAR WHERE COALESCE(CFISNO,0)=:CFISNO ORDER BY CREFNO"));
        q->bind(Cfisno, key).exec();
    }
    // A stored line with TUTAR 250 and BA "A" shows 250 under ALACAK. A line with any other BA
    // fills neither column.
    framework::fillLinesFrom(l, q ? &*q : nullptr, false, [](Dataset &line) {
        const QString ba = line.fieldByName(Ba).asString();
        if (ba == QLatin1String("B") || ba == QLatin1String("A"))
            line.fieldByName(ba == QLatin1String("B") ? Borc : Alacak).setValue(line.fieldByName(Tutar).value());
    });
    // The KODU handler was muted during the fill, so the firm names are fetched here once for all
    // lines.
    kartqryupd();
}

} // namespace vexa::accounts
