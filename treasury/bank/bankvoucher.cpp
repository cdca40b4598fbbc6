/*
 * Keeps a bank voucher's lines consistent while they are edited, checks the voucher before a save
 * or delete, and writes it inside the caller's transaction. Dataset events drive the editing: a
 * new line gets defaults, an amount typed in BORC or ALACAK sets the side and the stored amounts,
 * and a post runs the line checks. NoChange silences these handlers while the code itself fills
 * lines. A save runs checkSave first, which stamps and converts the lines, and then write, which
 * replaces the stored movements with them. A delete works from the stored rows instead.
 */
#include "treasury/bank/bankvoucher.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/parameters/coreparameters.h"
#include "core/registry/registry.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/forms/heldbackhandlers.h"
#include "framework/forms/modellines.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "treasury/bank/bankcardlock.h"
#include "treasury/bank/bankkinds.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/bank/bankservices.h"
#include "treasury/bank/bankvoucherkinds.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/checks/treasurychecks.h"
#include "treasury/rates/rates.h"

#include <QScopedValueRollback>
#include <QSet>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using platform::Dataset;
using platform::Field;
using platform::SqlCondition;

namespace {

const QString Borc = u"BORC"_s;
const QString Alacak = u"ALACAK"_s;
const QString Dovkod = u"DOVKOD"_s;
const QString Tutar = u"TUTAR"_s;
const QString TutarTL = u"TUTARTL"_s;
// Used both as a field name and as a bind name, so it has to match `:BFISNO` in the SQL texts
// below.
const QString Bfisno = u"BFISNO"_s;
const QString Tarih = u"TARIH"_s;
const QString Yetkikodu = u"YETKIKODU"_s;

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The three values belong together: when a line changes sides, all of them are replaced at once.
void setSide(Dataset &line, const BankVoucherSide &side)
{
    line.fieldByName(u"ISLEMTUR"_s).setValue(side.ISLEMTUR);
    line.fieldByName(u"BA"_s).setValue(side.BA);
    line.fieldByName(u"HESTUR"_s).setValue(side.HESTUR);
}

} // namespace

BankVoucher::BankVoucher(core::Session &session, Dataset &header, platform::MemoryDataset &lines)
    : m_session(session)
    , m_header(header)
    , m_lines(lines)
    , m_movements(session)
    , m_headerRow(core::UpdateSQLOlusturConn(u"BANKAHARM"_s, session.DBConn).updater())
{
    // The fields come before the handlers, because bindHandlers looks up BORC, ALACAK and DOVKOD
    // by name.
    core::AlanlariOlusturConn(session, u"BANKAH"_s, lines, session.DBConn);
    lines.addField(Borc, platform::FieldType::Float).setLabel(u"Borç"_s);
    lines.addField(Alacak, platform::FieldType::Float).setLabel(u"Alacak"_s);
    bindHandlers();
}

// Defined here because the header only forward-declares RowUpdater, and unique_ptr needs the
// complete type to delete it.
BankVoucher::~BankVoucher() = default;

void BankVoucher::bindHandlers()
{
    platform::DatasetEvents &events = m_lines.events();
    events.onNewRecord = [this](Dataset &) { bankahNewRecord(); };
    // Posts made while NoChange is up skip this check; checkSave runs its own checks over the
    // lines.
    events.beforePost = [this](Dataset &) {
        if (!NoChange)
            checkLine();
    };
    // Only a positive entry starts the side rules, so a 0 written to a column sets nothing off.
    // `amount` is captured by value because the loop's list no longer exists when the handler
    // runs.
    for (const QString &amount : {Borc, Alacak})
        m_lines.fieldByName(amount).setOnChange([this, amount](Field &f) {
            if (!NoChange && f.asFloat() > 0)
                edtcolumn_exit(amount);
        });
    m_lines.fieldByName(Dovkod).setOnChange([this](Field &) { edtcolumn_exit(Dovkod); });
}

// Looked up again on every call, so a changed FISTURU counts at once. A closed or empty header
// also gives nullptr, which callers must allow for.
const BankVoucherKind *BankVoucher::kind() const
{
    if (!m_header.isActive() || m_header.isEmpty())
        return nullptr;
    return bankVoucherKind(m_header.fieldByName(u"FISTURU"_s).asString());
}

// 0 means there is no voucher: load then reads no rows and checkSave refuses.
double BankVoucher::bfisno() const
{
    return m_header.isActive() && !m_header.isEmpty() ? m_header.fieldByName(Bfisno).asFloat() : 0;
}

// The header is filled before any line is made, because the append at the end runs
// bankahNewRecord, which copies the date, authorisation code and key from it and asks it for the
// kind.
void BankVoucher::newVoucher(const QString &kindCode)
{
    core::Session &s = m_session;
    m_header.fieldByName(Bfisno).setValue(core::NoAl(s, u"BANKAHARFISNO"_s, u"BANKAHARM"_s, Bfisno));
    m_header.fieldByName(Tarih).setValue(platform::civilDateTime(s.Bugun));
    m_header.fieldByName(u"FISTURU"_s).setValue(kindCode);
    if (core::parameters::CardTakesUserRightCode.read(s))
        m_header.fieldByName(Yetkikodu)
            .setValue(core::DegerAl(s, u"KULLANH"_s, u"MIN(YETKIKODU)"_s, SqlCondition::equals(u"KNO"_s, s.KullaniciKodu)));
    // Replaces the lines shown before. NoChange is back at its earlier value on return, so the
    // append below can still set its defaults.
    load();
    if (!m_lines.isActive())
        m_lines.open();
    m_lines.append();
}

void BankVoucher::bankahNewRecord()
{
    if (NoChange)
        return;
    core::Session &s = m_session;
    const BankVoucherKind *k = kind();
    Dataset &l = m_lines;
    // Without this, setting the currency and the amounts below could run edtcolumn_exit on a
    // half-filled line. The rollback restores the flag even when a lookup throws.
    const QScopedValueRollback quiet(NoChange, true);
    l.fieldByName(u"KA"_s).setValue(u"B"_s);
    // If the kind refuses this side, ISLEMTUR, BA and HESTUR are not set here; the first amount
    // entered picks them.
    if (k && !k->newLine.refused())
        setSide(l, k->newLine);
    l.fieldByName(u"BREFNO"_s).setValue(core::NoAl(s, u"BREFNO"_s, u"BANKAH"_s, u"BREFNO"_s));
    l.fieldByName(Dovkod).setValue(s.slot<core::Formats>().DovKod1);
    l.fieldByName(Tarih).setValue(m_header.fieldByName(Tarih).value());
    l.fieldByName(Yetkikodu).setValue(m_header.fieldByName(Yetkikodu).value());
    for (const QString &amount : {Tutar, TutarTL, Borc, Alacak})
        l.fieldByName(amount).setValue(0);
    l.fieldByName(Bfisno).setValue(bfisno());
    // An administrator is offered the lowest code of all cash desks, other users the lowest among
    // the KULLANHK rows under their own number.
    if (k && k->proposesCashDesk)
        l.fieldByName(u"KASAKOD"_s)
            .setValue(core::isAdministrator(s)
                          ? core::DegerAl(s, u"KASAM"_s, u"MIN(KASAKOD)"_s, {})
                          : core::DegerAl(s, u"KULLANHK"_s, u"MIN(KASAKOD)"_s, SqlCondition::equals(u"KNO"_s, s.KullaniciKodu)));
}

// An empty or local currency returns TUTAR unchanged without asking for a rate: 250 stays 250.
// nullopt lets callers tell a missing rate from an amount of 0.
std::optional<double> BankVoucher::localAmount() const
{
    core::Session &s = m_session;
    const double tutar = m_lines.fieldByName(Tutar).asFloat();
    const QString currency = m_lines.fieldByName(Dovkod).asString().trimmed();
    if (currency.isEmpty() || isLocalCurrency(s, currency))
        return tutar;
    const Field &tarih = m_lines.fieldByName(Tarih);
    // A line that has no date yet is converted at the session's working date.
    const QDate day = tarih.isNull() ? s.Bugun : tarih.asDateTime().date();
    // The rate table is asked first: without any rate the conversion would
    // take 1, which the voucher refuses.
    if (!isUsableRate(nearestRate(s, currency, day)))
        return std::nullopt;
    return DovizCevir(s, currency, s.slot<core::Formats>().DovKod1, true, day, tutar, {});
}

// Typing 150 in BORC, where the kind accepts debits, sets the debit side, clears ALACAK, puts 150
// in TUTAR and converts it into TUTARTL. A currency change skips to the last step.
void BankVoucher::edtcolumn_exit(const QString &fieldName)
{
    if (NoChange || !m_lines.isEditing())
        return;
    const QScopedValueRollback quiet(NoChange, true);
    const BankVoucherKind *k = kind();
    Dataset &l = m_lines;
    const bool debit = fieldName == Borc;
    if (debit || fieldName == Alacak) {
        const BankVoucherSide *side = k ? (debit ? &k->debit : &k->credit) : nullptr;
        // Returns before TUTAR is touched, so the line keeps its former amount and side.
        if (side && side->refused()) {
            l.fieldByName(fieldName).setValue(0);
            core::UyariGoster(debit ? messages::DebitNotTaken : messages::CreditNotTaken);
            return;
        }
        if (side)
            setSide(l, *side);
        l.fieldByName(debit ? Alacak : Borc).setValue(0);
        l.fieldByName(Tutar).setValue(l.fieldByName(fieldName).asFloat());
    }
    // Has to follow the TUTAR assignment, which localAmount reads. A missing rate only gives 0
    // here, so editing can go on; requireRate refuses it at the post.
    l.fieldByName(TutarTL).setValue(localAmount().value_or(0));
}

void BankVoucher::requireRate(int recNo)
{
    if (!localAmount())
        core::refuse(m_session, QString::number(recNo) + u". satır: "_s + m_lines.fieldByName(Dovkod).asString().trimmed()
                                    + messages::NoRate);
}

namespace {

/// The rules every line obeys at its post and at the save: the kind's
/// account, expense and cash-desk columns.
void checkKindColumns(core::Session &s, const BankMovement &m, const BankKind &kind)
{
    // Required refuses a blank value and Empty a filled one; under any other rule both pass.
    const auto rule = [&s](FieldRule r, const QString &value, const QString &missing, const QString &notTaken) {
        if (r == FieldRule::Required && blank(value))
            core::refuse(s, missing);
        if (r == FieldRule::Empty && !blank(value))
            core::refuse(s, notTaken);
    };
    rule(kind.KODU, m.KODU, messages::AccountCodeMissing, messages::AccountCodeNotTaken);
    if (kind.MASKOD == FieldRule::Empty && !blank(m.MASKOD))
        core::refuse(s, messages::ExpenseCodeNotTaken);
    // A filled expense code has to exist in KASAMASRAF and then pass MasrafKoduKontrol as well.
    if (!blank(m.MASKOD)) {
        core::requireCode(s, u"KASAMASRAF"_s, u"MASKOD"_s, m.MASKOD);
        core::abortUnless(MasrafKoduKontrol(s, m.MASKOD));
    }
    rule(kind.KASAKOD, m.KASAKOD, messages::CashDeskMissing, messages::CashDeskNotTaken);
    // Reached only with a filled code, since the rule above has already refused a blank one.
    if (kind.KASAKOD == FieldRule::Required)
        core::abortUnless(KasaKoduKontrol(s, m.KASAKOD, core::Notify::Show));
}

// Amounts are judged after rounding: with CarDec at 2, 0.004 counts as missing, and so does NaN.
// Both TUTAR and TUTARTL have to be there.
bool incomplete(core::Session &s, const BankMovement &m)
{
    const auto none = [decimals = s.slot<core::Formats>().CarDec](double amount) {
        return std::isnan(amount) || core::roundedSign(decimals, amount) == 0;
    };
    return blank(m.BKODU) || blank(m.DOVKOD) || blank(m.ISLEMTUR) || blank(m.HESTUR) || blank(m.KA)
           || none(m.TUTAR) || none(m.TUTARTL) || !m.TARIH.isValid();
}

} // namespace

void BankVoucher::checkLine()
{
    core::Session &s = m_session;
    const BankMovement m = BankMovement::fromRecord(m_lines);
    if (blank(m.BKODU))
        core::refuse(s, messages::BankCodeBlank);
    // Can be nullptr for an unknown code. The tests up to `!kind` allow for that by comparing the
    // raw code or checking the pointer, which leaves `*kind` valid further down.
    const BankKind *kind = bankKind(m.ISLEMTUR);
    if (m.ISLEMTUR.trimmed() == QLatin1String("57"))
        core::refuse(s, messages::BankCollectionHere);
    if (m.ISLEMTUR.trimmed() == QLatin1String("65"))
        core::refuse(s, messages::CustomerCollectionHere);
    if (kind && kind->posting == BankPosting::Refused)
        core::refuse(s, messages::CardSaleHere);
    // Comes before the completeness test: a missing rate leaves TUTARTL at 0, which would
    // otherwise be reported as missing information without naming the currency.
    requireRate(m_lines.recNo());
    if (!kind || incomplete(s, m))
        core::refuse(s, messages::BankMissingInformation);
    core::abortUnless(core::DonemKontrol(s, m.TARIH));
    core::abortUnless(core::YetkiKoduKontrol(s, m.YETKIKODU, core::Notify::Show));
    checkKindColumns(s, m, *kind);
    core::abortUnless(BankaDovizKontrol(s, m.BKODU, m.DOVKOD));
}

void BankVoucher::checkSave()
{
    core::Session &s = m_session;
    const Field &tarih = m_header.fieldByName(Tarih);
    if (m_header.fieldByName(Bfisno).isNull() || bfisno() <= 0 || tarih.isNull())
        core::refuse(s, messages::BankMissingInformation);
    core::abortUnless(core::DonemKontrol(s, tarih.asDateTime()));
    core::abortUnless(core::YetkiKoduKontrol(s, m_header.fieldByName(Yetkikodu).asString(), core::Notify::Show));
    // Open edits are closed before the lines are counted. An inserted line that was not modified
    // is dropped, so it cannot block the save; any other is posted, which runs checkLine and may
    // throw.
    if (m_lines.isEditing()) {
        if (m_lines.state() == Dataset::State::Insert && !m_lines.isModified())
            m_lines.cancel();
        else
            m_lines.post();
    }
    if (!m_lines.isActive() || m_lines.isEmpty())
        core::refuse(s, messages::NoMovements);
    // A blank number is not compared. The query leaves out this voucher's own key, so saving it
    // again does not clash with itself.
    const QString evrakno = m_header.fieldByName(u"EVRAKNO"_s).asString();
    // Asked again under the numbering lock inside the save (write()).
    if (!blank(evrakno)
        && s.DBConn
                   .scalar(u"SELECT COUNT(*) FROM BANKAHARM WHERE EVRAKNO=:EVRAKNO AND BFISNO<>:BFISNO"_s,
                           {{u"EVRAKNO"_s, evrakno}, {Bfisno, bfisno()}})
                   .toInt()
               > 0)
        core::refuse(s, messages::SameDocumentNumber);

    // Every line as the save writes it: the voucher's date, key and
    // authorisation code, its amount in the local currency of that date.
    const QVariant date = tarih.value();
    const QVariant yetkikodu = m_header.fieldByName(Yetkikodu).value();
    const double key = bfisno();
    // The first pass only stamps and converts, so the second one checks the values that will be
    // stored. TARIH is set before localAmount reads it, which means a changed header date converts
    // every foreign line again.
    framework::forEachLine(m_lines, NoChange, [&](Dataset &l) {
        l.edit();
        l.fieldByName(Tarih).setValue(date);
        l.fieldByName(Bfisno).setValue(key);
        l.fieldByName(Yetkikodu).setValue(yetkikodu);
        // A line without a rate keeps its old TUTARTL for now; requireRate in the next pass
        // refuses it by line number.
        if (const std::optional<double> local = localAmount())
            l.fieldByName(TutarTL).setValue(*local);
        l.post();
    });

    const auto &services = s.registry().part<BankMovementServices>();
    // A code that passed on one line passes on the next: each is asked once.
    QSet<QString> banks;
    QSet<QString> columns;
    framework::forEachLine(m_lines, NoChange, [&](Dataset &l) {
        const BankMovement m = BankMovement::fromRecord(l);
        if (blank(m.BKODU))
            core::refuse(s, messages::BankCodeBlank);
        if (!banks.contains(m.BKODU)) {
            if (core::KodKontrol(s, u"BANKA"_s, u"BKODU"_s, {}, {}, nullptr, core::CodeCheck::MustExist, m.BKODU)
                == core::CodeCheckResult::Missing)
                core::refuse(s, messages::BankCodeMissing);
            banks.insert(m.BKODU);
        }
        requireRate(l.recNo());
        const BankKind *kind = bankKind(m.ISLEMTUR);
        if (!kind || incomplete(s, m))
            core::refuse(s, messages::BankMissingInformation);
        // Joins the values that decide the outcome of checkKindColumns; ISLEMTUR is among them
        // because it selects the kind. The separator keeps "12" and "3" apart from "1" and "23".
        const QString asked = QStringList{m.ISLEMTUR, m.KODU, m.MASKOD, m.KASAKOD}.join(QChar(0x1f));
        if (!columns.contains(asked)) {
            checkKindColumns(s, m, *kind);
            columns.insert(asked);
        }
        if (services.postingCheck)
            core::abortUnless(services.postingCheck(s, m.MHFISNO));
        if (!blank(m.MUHKODU)) {
            core::requireCode(s, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, m.MUHKODU);
            if (services.ledgerAccountCheck)
                core::abortUnless(services.ledgerAccountCheck(s, m.MUHKODU));
        }
        core::requireCode(s, u"MHMASRAF"_s, u"MASMERKOD"_s, m.MASMERKOD);
    });
}

QList<BankMovement> BankVoucher::movements() const
{
    QList<BankMovement> rows;
    const QString local = m_session.slot<core::Formats>().DovKod1;
    const QString yetkikodu = m_header.fieldByName(Yetkikodu).asString();
    platform::MemoryDataset &l = m_lines;
    // The walk moves the cursor of the dataset being edited, so the position is noted here and
    // restored at the end.
    const int current = l.recNo();
    const platform::HeldControls held(l);
    for (l.first(); !l.eof(); l.next()) {
        BankMovement m = BankMovement::fromRecord(l);
        // Key, source and authorisation code are set here and not taken from the line, so each row
        // written agrees with the header.
        m.BFISNO = bfisno();
        m.KA = u"B"_s;
        m.YETKIKODU = yetkikodu;
        if (blank(m.DOVKOD))
            m.DOVKOD = local;
        rows << m;
    }
    l.setRecNo(current);
    return rows;
}

// Reads whole movements, because checkStored and eraseEntry are given the complete row.
QList<BankMovement> BankVoucher::storedRows()
{
    platform::Query q(m_session.DBConn, u"SELECT "_s + BankMovement::columnList()
                                            + u" FROM BANKAH WHERE BFISNO=:BFISNO ORDER BY BREFNO"_s);
    q.bind(Bfisno, bfisno()).exec();
    QList<BankMovement> rows;
    while (q.next())
        rows << BankMovement::fromQuery(q);
    return rows;
}

// Fills five fields and leaves the others at their defaults, so the result suits locking and
// dropEntries but not checks on amounts or dates. The value indexes follow the order of the
// SELECT.
QList<BankMovement> BankVoucher::storedLinks()
{
    platform::Query q(m_session.DBConn,
                      u"SELECT BREFNO, ISLEMTUR, KHBREFNO, BKODU, KHBKODU FROM BANKAH WHERE BFISNO=:BFISNO ORDER BY BREFNO"_s);
    q.bind(Bfisno, bfisno()).exec();
    QList<BankMovement> rows;
    while (q.next()) {
        BankMovement m;
        m.BREFNO = q.value(0).toDouble();
        m.ISLEMTUR = q.value(1).toString();
        m.KHBREFNO = q.value(2).toDouble();
        m.BKODU = q.value(3).toString();
        m.KHBKODU = q.value(4).toString();
        rows << m;
    }
    return rows;
}

void BankVoucher::write(platform::Transaction &)
{
    core::Session &s = m_session;
    // The answer checkSave got may be out of date by now, since another user can have saved the
    // same number in between.
    core::checkDocumentNumberFree(s.DBConn, u"BANKAHARM"_s, u"EVRAKNO"_s, m_header.fieldByName(u"EVRAKNO"_s).asString(),
                                  {Bfisno}, {}, {bfisno()});
    QList<BankMovement> lines = movements();
    // Every card the voucher names, stored or written, at once and in the
    // order of their names, so two vouchers never wait for each other.
    const QList<BankMovement> stored = storedLinks();
    // A line moved from bank A to bank B changes both cards: its old row is dropped from A and the
    // new one is written to B.
    QStringList cards;
    for (const BankMovement &m : stored + lines)
        cards << m.BKODU << m.KHBKODU;
    lockBankCards(s.DBConn, cards);

    // The table decides between update and insert, not the state of the header dataset.
    const bool headerStored
        = s.DBConn.scalar(u"SELECT COUNT(*) FROM BANKAHARM WHERE BFISNO=:BFISNO"_s, {{Bfisno, bfisno()}}).toInt() > 0;
    if (headerStored)
        m_headerRow->modifyRow(s.DBConn, m_header);
    else
        m_headerRow->insertRow(s.DBConn, m_header);
    // Stored rows go first because a kept line reuses its BREFNO and would otherwise meet its own
    // old row. After that every line is written as new, and Held says that its cards are already
    // locked.
    m_movements.dropEntries(stored);
    m_movements.writeEntries(lines, BankRow::New, BankCardLocks::Held);
}

// Looks at what is stored, so unsaved edits in the lines have no influence on whether the voucher
// may be deleted.
void BankVoucher::checkErase()
{
    for (const BankMovement &row : storedRows())
        m_movements.checkStored(row);
}

void BankVoucher::erase(platform::Transaction &)
{
    // Read again inside the transaction, because the rows may have changed since checkErase. The
    // header goes last, when its movements are gone.
    for (const BankMovement &row : storedRows())
        m_movements.eraseEntry(row);
    m_headerRow->deleteRow(m_session.DBConn, m_header);
}

void BankVoucher::load()
{
    const QScopedValueRollback quiet(NoChange, true);
    platform::MemoryDataset &l = m_lines;
    // Asked before the lines go: a read that fails leaves them shown.
    std::optional<platform::Query> q;
    // Without a key no query is made, and fillLinesFrom gets a null pointer instead of rows.
    if (const double key = bfisno(); key >= 1) {
        q.emplace(m_session.DBConn, u"SELECT * FROM BANKAH WHERE BFISNO=:BFISNO ORDER BY BREFNO"_s);
        q->bind(Bfisno, key).exec();
    }
    // Rebuilds the two entry columns from the stored side: BA "B" with TUTAR 150 shows 150 in
    // BORC, "A" shows it in ALACAK. NoChange is up, so this does not convert the amount again and
    // the stored TUTARTL stays.
    framework::fillLinesFrom(l, q ? &*q : nullptr, false, [](Dataset &line) {
        const QString ba = line.fieldByName(u"BA"_s).asString();
        if (ba == QLatin1String("B") || ba == QLatin1String("A"))
            line.fieldByName(ba == QLatin1String("B") ? Borc : Alacak).setValue(line.fieldByName(Tutar).value());
    });
}

// The argument is ignored, as the checks work on m_header and the lines.
void BankVoucher::checkRecord(Dataset &)
{
    checkSave();
}

// Returns no decided values: the voucher and its lines took their keys when they were made.
framework::DecidedValues BankVoucher::writeRecord(platform::Transaction &transaction, const Dataset &)
{
    write(transaction);
    return {};
}

// A header still in insert state has nothing stored to check. removeRecord makes the same test, so
// the two must stay in step.
void BankVoucher::checkRemoval(const Dataset &record)
{
    if (record.state() != Dataset::State::Insert)
        checkErase();
}

void BankVoucher::removeRecord(platform::Transaction &transaction, const Dataset &record)
{
    if (record.state() != Dataset::State::Insert)
        erase(transaction);
}

} // namespace vexa::treasury
