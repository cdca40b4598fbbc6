/*
 * Keeps a credit-card slip in memory as a header and its instalment lines, and stores it together
 * with the account row and the bank movement derived from it. create or open fills the slip and
 * takes its record lock, line edits refresh the header totals, and save runs the checks before
 * writing the tables. A record editor can drive the same checks and writes through checkRecord,
 * writeRecord, checkRemoval and removeRecord; the header then comes from its dataset, while the
 * lines stay in this object. In that mode the lock belongs to the editor, and the slip takes none
 * itself.
 */
#include "treasury/cards/cardslip.h"

#include "core/checks/codechecks.h"
#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/eventlog.h"
#include "core/locks/recordkeylock.h"
#include "core/messages/refusal.h"
#include "core/registry/registry.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/forms/headerfields.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/logicerror.h"
#include "treasury/bank/bankcardlock.h"
#include "treasury/bank/bankmovements.h"
#include "treasury/bank/bankservices.h"
#include "treasury/cash/cashlinesave.h"
#include "treasury/checks/treasurychecks.h"

using namespace Qt::StringLiterals;
using vexa::platform::SqlCondition;

namespace vexa::treasury {

namespace {

// Limit for the descriptions composed below, prefix included.
constexpr qsizetype DescriptionLength = 255;
constexpr int MaxInstalments = 1000;

bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }

QVariant storedDate(const QDate &date)
{
    // A valid date is stored as midnight of that day. An invalid one becomes a null that still
    // carries the date-time type, so the parameter keeps its type.
    return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant(QMetaType(QMetaType::QDateTime));
}

BankMovementServices &services(core::Session &session) { return session.registry().part<BankMovementServices>(); }

/// The day `day` of the month `months` after `from`'s, lowered to that month's last day.
QDate dayOfMonthAfter(const QDate &from, int months, int day)
{
    // Months are counted from the 1st, so a long month cannot distort the step. From 31 January
    // 2024, one month on with day 31, this is 1 February, and the day is then lowered to 29.
    const QDate first = QDate(from.year(), from.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), std::min(day, first.daysInMonth()));
}

/// The header's text fields by their column.
const std::pair<QString, QString CardSlipHeader::*> HeaderTexts[]
    = {{u"KODU"_s, &CardSlipHeader::KODU},           {u"BKODU"_s, &CardSlipHeader::BKODU},
       {u"ISLEMTUR"_s, &CardSlipHeader::ISLEMTUR},   {u"DOVKOD"_s, &CardSlipHeader::DOVKOD},
       {u"ACIKLAMA"_s, &CardSlipHeader::ACIKLAMA},   {u"EVRAKNO"_s, &CardSlipHeader::EVRAKNO},
       {u"MASKOD"_s, &CardSlipHeader::MASKOD},       {u"OZELKOD"_s, &CardSlipHeader::OZELKOD},
       {u"YETKIKODU"_s, &CardSlipHeader::YETKIKODU}, {u"MUHKODU"_s, &CardSlipHeader::MUHKODU},
       {u"MASMERKOD"_s, &CardSlipHeader::MASMERKOD}};

/// The header's number fields by their column.
const std::pair<QString, double CardSlipHeader::*> HeaderNumbers[]
    = {{u"REFNO"_s, &CardSlipHeader::REFNO},     {u"TUTAR"_s, &CardSlipHeader::TUTAR},
       {u"TUTARTL"_s, &CardSlipHeader::TUTARTL}, {u"PRJNO"_s, &CardSlipHeader::PRJNO},
       {u"MHFISNO"_s, &CardSlipHeader::MHFISNO}, {u"MSREFNO"_s, &CardSlipHeader::MSREFNO}};

} // namespace

// The result falls in the month after `from`, even if the payment day is still ahead in the
// current month: "15" with 20 March gives 15 April. Text that is blank, not a number or outside 1
// to 31 counts as day 1.
QDate cardPaymentDate(const QString &paymentDay, const QDate &from)
{
    bool ok = false;
    int day = paymentDay.trimmed().toInt(&ok);
    if (!ok || day < 1 || day > 31)
        day = 1;
    return dayOfMonthAfter(from, 1, day);
}

CardSlip::CardSlip(core::Session &session, RecordLock lock)
    : m_session(session)
    , m_lockHolder(lock)
{
}

CardSlip::~CardSlip() = default;

int CardSlip::decimals() const
{
    return m_session.slot<core::Formats>().CarDec;
}

// With an external editor the lock is taken as held, since that editor is responsible for it;
// otherwise the slip needs a lock object of its own that really holds the record.
bool CardSlip::locked() const
{
    return m_lockHolder == RecordLock::Editor || (m_lock && m_lock->held());
}

void CardSlip::takeLock()
{
    if (m_lockHolder == RecordLock::Editor)
        return;
    // The old lock is released first. Plain assignment would build the new lock while the old one
    // still existed, so relocking the same REFNO could run into the slip's own lock.
    m_lock.reset();
    m_lock = std::make_unique<core::RecordKeyLock>(m_session, u"KKM"_s, u"REFNO"_s, header.REFNO);
}

// A blank card code gives empty text, which cardPaymentDate turns into day 1.
QString CardSlip::cardPaymentDay()
{
    if (isBlank(header.BKODU))
        return {};
    return m_session.DBConn
        .scalar(u"SELECT KSONGUN FROM BANKA WHERE BKODU = :BKODU"_s, {{u"BKODU"_s, header.BKODU.trimmed()}})
        .toString();
}

// The key has to be drawn before the lock, which is taken on REFNO, and the currency set before
// the first line, which copies it. The result of locking is not returned: callers ask locked(),
// and save tries again. As no card is chosen yet, the first line falls due on the 1st of next
// month.
void CardSlip::create()
{
    header = {};
    header.REFNO = core::NoAl(m_session, u"KKMREFNO"_s, u"KKM"_s, u"REFNO"_s);
    header.TARIH = m_session.Bugun;
    header.DOVKOD = m_session.slot<core::Formats>().DovKod1;
    header.ISLEMTUR = cardSlipKind::Purchase;
    header.YETKIKODU = defaultRightCode(m_session);
    lines.clear();
    takeLock();
    appendLine();
}

// False has two meanings. If the slip does not exist, the previous header and lines are untouched;
// if the lock was not obtained, the slip has already been loaded and can be shown, though not
// saved without a lock.
bool CardSlip::open(double refno)
{
    platform::Query q(m_session.DBConn, u"SELECT * FROM KKM WHERE REFNO = :REFNO"_s);
    q.exec({{u"REFNO"_s, refno}});
    if (!q.next())
        return false;
    header = {};
    for (const auto &[name, member] : HeaderTexts)
        header.*member = q.text(name);
    for (const auto &[name, member] : HeaderNumbers)
        header.*member = q.number(name);
    header.TARIH = q.dateTime(u"TARIH"_s).date();
    // Ends this query before readLines starts another on the same connection.
    q.finish();
    readLines();
    takeLock();
    return locked();
}

void CardSlip::readLines()
{
    lines.clear();
    platform::Query q(m_session.DBConn, u"SELECT * FROM KKH WHERE REFNOM = :REFNOM ORDER BY VTARIH, REFNO"_s);
    q.exec({{u"REFNOM"_s, header.REFNO}});
    while (q.next())
        lines.append({.REFNO = q.number(u"REFNO"_s),
                      .VTARIH = q.dateTime(u"VTARIH"_s).date(),
                      .TUTAR = q.number(u"TUTAR"_s),
                      .TUTARTL = q.number(u"TUTARTL"_s),
                      .DOVKOD = q.text(u"DOVKOD"_s)});
}

// The date is handled apart because the column tables bind only text and number members. A record
// without a TARIH field leaves the header's date as it was.
void CardSlip::takeHeader(const platform::Dataset &record)
{
    framework::takeHeaderFields(record, header, HeaderTexts, HeaderNumbers);
    if (const platform::Field *f = record.findField(u"TARIH"_s))
        header.TARIH = f->asDateTime().date();
}

void CardSlip::showHeader(platform::Dataset &record) const
{
    framework::showHeaderFields(record, header, HeaderTexts, HeaderNumbers);
    if (platform::Field *f = record.findField(u"TARIH"_s))
        f->setValue(storedDate(header.TARIH));
}

// Draws the line's key at once, so each call uses up a number even if the line is never saved. The
// due date counts from the session's day, not from the slip's date. The returned reference is
// valid only until the list is next changed.
CardSlipLine &CardSlip::appendLine()
{
    CardSlipLine line;
    line.REFNO = core::NoAl(m_session, u"KKHREFNO"_s, u"KKH"_s, u"REFNO"_s);
    line.DOVKOD = header.DOVKOD;
    line.VTARIH = cardPaymentDate(cardPaymentDay(), m_session.Bugun);
    lines.append(line);
    return lines.last();
}

void CardSlip::removeLine(int row)
{
    // A row outside the list is ignored, here and in setLineAmount, so a view with no current row
    // may pass -1.
    if (row < 0 || row >= lines.size())
        return;
    lines.removeAt(row);
    toplamal();
}

void CardSlip::setLineAmount(int row, double amount)
{
    if (row < 0 || row >= lines.size())
        return;
    lines[row].TUTAR = amount;
    // The local amount takes the same figure; no rate is applied to lines.
    lines[row].TUTARTL = amount;
    toplamal();
}

// Unlike appendLine, this starts from the slip's own date and falls back to the session's day only
// when that date is invalid.
QDate CardSlip::proposedFirstDue()
{
    return cardPaymentDate(cardPaymentDay(), header.TARIH.isValid() ? header.TARIH : m_session.Bugun);
}

// Adds the plan after the lines already present, so the header total covers both. The arguments
// are checked before anything is computed, which keeps the division away from a count of 0 and
// bounds the number of keys drawn.
void CardSlip::appendPlan(double total, int count, const QDate &firstDue)
{
    if (total < 1)
        core::refuse(m_session, u"Toplam tutar girilmemiş"_s);
    if (count < 1 || count > MaxInstalments)
        core::refuse(m_session, u"Lütfen taksit sayısını kontrol ediniz"_s);
    if (!firstDue.isValid())
        core::refuse(m_session, u"İlk vade girilmemiş"_s);
    // Equal rounded instalments, the last one taking what rounding left, so
    // that they add up to the total.
    const int dec = decimals();
    // For 100 in 3 instalments at 2 decimals, each is 33.33 and the last is 100 - 66.66 = 33.34.
    // With a count of 1 the last instalment is the whole total.
    const double each = core::Yuvarla(dec, total / count);
    const double last = core::Yuvarla(dec, total - each * (count - 1));
    const int keys = count;
    // Asks for the keys as one block and gets the first; the loop numbers the lines upwards from
    // it, so the block must be as long as the plan.
    const double firstKey = core::NoAl(m_session, u"KKHREFNO"_s, u"KKH"_s, u"REFNO"_s, keys);
    // A day lowered in a short month stays lowered in the months after it.
    int day = firstDue.day();
    QDate due = firstDue;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // A first due date of 31 January 2025 is followed by 28 February, 28 March and 28
            // April, because the lowered day is carried forward.
            due = dayOfMonthAfter(due, 1, day);
            day = due.day();
        }
        const double amount = i == count - 1 ? last : each;
        lines.append({.REFNO = firstKey + i, .VTARIH = due, .TUTAR = amount, .TUTARTL = amount, .DOVKOD = header.DOVKOD});
    }
    toplamal();
}

// Sets the header totals from the lines, so it has to run after each change to them. Amounts are
// added unrounded and rounded once at the end, which keeps rounding differences from piling up.
void CardSlip::toplamal()
{
    double total = 0;
    double local = 0;
    for (const CardSlipLine &l : std::as_const(lines)) {
        total += l.TUTAR;
        local += l.TUTARTL;
    }
    header.TUTAR = core::Yuvarla(decimals(), total);
    header.TUTARTL = core::Yuvarla(decimals(), local);
}

// Runs the checks in a fixed order, so the user meets the first failure only. It is more than a
// check: it also aligns the lines' currency and the totals with what will be written, so write
// relies on it having run.
void CardSlip::checkSave()
{
    // 1: the period, the authorisation code, the ledger voucher that posted the slip.
    core::abortUnless(core::DonemKontrol(m_session, header.TARIH));
    core::abortUnless(core::YetkiKoduKontrol(m_session, header.YETKIKODU, core::Notify::Show));
    // The ledger checks are registered services; where none is registered, the step is skipped.
    if (const auto &check = services(m_session).postingCheck)
        core::abortUnless(check(m_session, header.MHFISNO));
    // 2: the ledger codes.
    if (!isBlank(header.MUHKODU)) {
        core::requireCode(m_session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, header.MUHKODU);
        if (const auto &check = services(m_session).ledgerAccountCheck)
            core::abortUnless(check(m_session, header.MUHKODU));
    }
    if (!isBlank(header.MASMERKOD))
        core::requireCode(m_session, u"MHMASRAF"_s, u"MASMERKOD"_s, header.MASMERKOD);
    // 3: the card is one of the firm's credit cards.
    const QVariant kind = m_session.DBConn.scalar(u"SELECT BK FROM BANKA WHERE BKODU = :BKODU"_s,
                                                  {{u"BKODU"_s, header.BKODU.trimmed()}});
    // The kind has to be tested as well as the code, because BANKA also holds cards of other
    // kinds.
    if (isBlank(header.BKODU) || kind.toString().trimmed() != u"K")
        core::refuse(m_session, u"Kredi kartı kodu giriniz"_s);
    // 4: the project and the expense code.
    core::abortUnless(core::ProjeNoKontrol(m_session, header.PRJNO));
    if (!isBlank(header.MASKOD)) {
        core::requireCode(m_session, u"KASAMASRAF"_s, u"MASKOD"_s, header.MASKOD);
        core::abortUnless(MasrafKoduKontrol(m_session, header.MASKOD));
    }
    // 5-6: the instalments, in the slip's currency.
    if (lines.isEmpty())
        core::refuse(m_session, u"Hareket girilmemiş"_s);
    for (CardSlipLine &l : lines) {
        // Only an amount of exactly 0 is refused.
        if (l.TUTAR == 0)
            core::refuse(m_session, u"Tutar girilmemiş"_s);
        // The header's currency may have changed since the line was added, so it is copied again
        // here.
        l.DOVKOD = header.DOVKOD;
    }
    // The header may have just been taken from a dataset, so the totals are rebuilt from the lines
    // instead of trusting the copied amounts.
    toplamal();
}

// Replaces the stored lines as a whole, so removed lines need no tracking. Lines keep the keys
// they have, and only one without a positive key draws a new one. The insert statement is built
// once and run per line.
void CardSlip::writeLines(platform::Database &db)
{
    db.exec(u"DELETE FROM KKH WHERE REFNOM = :REFNOM"_s, {{u"REFNOM"_s, header.REFNO}});
    platform::Query insert(db, u"INSERT INTO KKH (REFNO, REFNOM, VTARIH, TUTAR, TUTARTL, DOVKOD) "
                               "VALUES (:REFNO, :REFNOM, :VTARIH, :TUTAR, :TUTARTL, :DOVKOD)"_s);
    for (CardSlipLine &l : lines) {
        if (l.REFNO <= 0)
            l.REFNO = core::NoAl(m_session, u"KKHREFNO"_s, u"KKH"_s, u"REFNO"_s);
        insert.exec({{u"REFNO"_s, l.REFNO},
                     {u"REFNOM"_s, header.REFNO},
                     {u"VTARIH"_s, storedDate(l.VTARIH)},
                     {u"TUTAR"_s, l.TUTAR},
                     {u"TUTARTL"_s, l.TUTARTL},
                     {u"DOVKOD"_s, l.DOVKOD}});
    }
}

// The column list comes from the same parameters that are bound, so a field added to the header
// tables above reaches both the UPDATE and the INSERT without further changes here.
void CardSlip::writeHeader(platform::Database &db)
{
    platform::SqlParams params{{u"TARIH"_s, storedDate(header.TARIH)}};
    for (const auto &[name, member] : HeaderTexts)
        params.append({name, header.*member});
    for (const auto &[name, member] : HeaderNumbers)
        params.append({name, header.*member});
    QStringList columns;
    for (const auto &p : params)
        columns << p.name;
    // A new slip already has its REFNO from create, so the key cannot tell new from stored; the
    // table has to be asked.
    const bool stored
        = db.scalar(u"SELECT COUNT(*) FROM KKM WHERE REFNO = :REFNO"_s, {{u"REFNO"_s, header.REFNO}}).toInt() > 0;
    QString sql;
    if (stored) {
        QStringList sets;
        for (const QString &c : std::as_const(columns))
            if (c != u"REFNO")
                sets << c + u" = :"_s + c;
        sql = u"UPDATE KKM SET "_s + sets.join(u", "_s) + u" WHERE REFNO = :REFNO"_s;
    } else {
        sql = u"INSERT INTO KKM ("_s + columns.join(u", "_s) + u") VALUES (:"_s + columns.join(u", :"_s) + u")"_s;
    }
    db.exec(sql, params);
}

// Writes the movement on the customer account for the slip total, or passes no row when the slip
// names no account, which covers an account code cleared since the last save. Having no registered
// writer is an error and not a skip, since the slip would otherwise be stored without its account
// side.
void CardSlip::writeAccountRow()
{
    const auto &write = services(m_session).linkedAccountRow;
    if (!write)
        throw platform::LogicError(u"Kredi kartı slibinin cari hesap kaydını yazan bölüm yok"_s);
    if (isBlank(header.KODU)) {
        write(m_session, u"K"_s, u"KREFNO"_s, header.REFNO, std::nullopt);
        return;
    }
    const bool purchase = header.ISLEMTUR == cardSlipKind::Purchase;
    TreasuryAccountRow row;
    row.KODU = header.KODU;
    // The side is the opposite of the bank row's: a purchase is "B" here and "A" in writeBankRow,
    // any other kind the reverse.
    row.BA = purchase ? u"B"_s : u"A"_s;
    row.TUTAR = header.TUTAR;
    row.TUTARTL = header.TUTARTL;
    row.DOVKOD = isBlank(header.DOVKOD) ? m_session.slot<core::Formats>().DovKod1 : header.DOVKOD;
    row.TARIH = QDateTime(header.TARIH, QTime());
    // The due date is the slip's date; the instalment dates stay in KKH.
    row.CVADE = row.TARIH;
    row.ICINSI = u"K"_s;
    row.CEVRAK = header.EVRAKNO;
    // The prefix takes 10 of the 255 characters, so at most 245 of the header's text remain.
    row.CACIKLAMA = QString(u"(KK.Slip) "_s + header.ACIKLAMA).left(DescriptionLength);
    row.OZELKOD = header.OZELKOD;
    // The expense code goes to the account row only for a purchase.
    row.MASKOD = purchase ? header.MASKOD : QString();
    row.PRJNO = header.PRJNO;
    write(m_session, u"K"_s, u"KREFNO"_s, header.REFNO, row);
}

void CardSlip::removeBankRows(platform::Database &db)
{
    QList<double> stored;
    platform::Query q(db, u"SELECT BREFNO FROM BANKAH WHERE KKREFNO = :KKREFNO"_s);
    q.exec({{u"KKREFNO"_s, header.REFNO}});
    while (q.next())
        stored.append(q.number(u"BREFNO"_s));
    // The keys are collected and the query closed before any deletion, so no result is being read
    // from BANKAH while its rows go.
    q.finish();
    BankMovements bank(m_session);
    for (double brefno : std::as_const(stored))
        bank.deleteRow(brefno);
}

// The bank movement is not updated but removed and inserted again, so it gets a new BREFNO at each
// save. KKREFNO is the stable link back to the slip. A single row carries the slip's full total
// and date, however many instalments there are.
void CardSlip::writeBankRow(platform::Database &db)
{
    removeBankRows(db);
    const bool purchase = header.ISLEMTUR == cardSlipKind::Purchase;
    BankMovement m;
    m.BREFNO = core::NoAl(m_session, u"BREFNO"_s, u"BANKAH"_s, u"BREFNO"_s);
    m.KKREFNO = header.REFNO;
    m.TARIH = QDateTime(header.TARIH, QTime());
    m.BKODU = header.BKODU.trimmed();
    m.TUTAR = header.TUTAR;
    m.TUTARTL = header.TUTARTL;
    m.DOVKOD = isBlank(header.DOVKOD) ? m_session.slot<core::Formats>().DovKod1 : header.DOVKOD.trimmed();
    // Anything that is not a purchase is written as a sale.
    m.ISLEMTUR = purchase ? cardSlipKind::Purchase : cardSlipKind::Sale;
    m.HESTUR = purchase ? u"AKRK"_s : u"BKRK"_s;
    m.BA = purchase ? u"A"_s : u"B"_s;
    m.ACIKLAMA = QString((purchase ? u"KK Alış "_s : u"KK Satış "_s) + header.KODU + u" "_s + header.ACIKLAMA)
                     .left(DescriptionLength);
    m.KA = u"K"_s;
    m.OZELKOD = header.OZELKOD;
    m.PRJNO = header.PRJNO;
    BankMovements(m_session).insertRow(m);
}

void CardSlip::write(platform::Database &db)
{
    // The card is not deleted while a slip names it.
    lockBankCards(db, {header.BKODU});
    // Lines, header, account row and bank row are written from the state that checkSave left, so
    // the totals must be current by now.
    writeLines(db);
    writeHeader(db);
    writeAccountRow();
    writeBankRow(db);
}

// A slip whose lock was not obtained earlier gets one more try here; without the lock nothing is
// checked or written.
bool CardSlip::save()
{
    if (!locked()) {
        takeLock();
        if (!locked())
            return false;
    }
    return framework::saveLogged(m_session, loggedRow(u"Kredi kartı slibi kaydedilemedi"_s), [this] { checkSave(); },
                                 [this](platform::Database &db) { write(db); });
}

// Removal depends only on the period and the ledger posting. The code checks of checkSave are left
// out, so a slip whose codes no longer exist can still be deleted.
void CardSlip::checkRemove()
{
    core::abortUnless(core::DonemKontrol(m_session, header.TARIH));
    if (const auto &check = services(m_session).postingCheck)
        core::abortUnless(check(m_session, header.MHFISNO));
}

// Undoes what write stores, with the dependent rows going before the KKM row they refer to.
void CardSlip::erase(platform::Database &db)
{
    lockBankCards(db, {header.BKODU});
    db.exec(u"DELETE FROM KKH WHERE REFNOM = :REFNOM"_s, {{u"REFNOM"_s, header.REFNO}});
    removeBankRows(db);
    if (const auto &write = services(m_session).linkedAccountRow)
        write(m_session, u"K"_s, u"KREFNO"_s, header.REFNO, std::nullopt);
    else
        throw platform::LogicError(u"Kredi kartı slibinin cari hesap kaydını yazan bölüm yok"_s);
    db.exec(u"DELETE FROM KKM WHERE REFNO = :REFNO"_s, {{u"REFNO"_s, header.REFNO}});
    // Format 'f' with no decimals prints the key in full: 1234567 would otherwise be logged as
    // 1.23457e+06.
    core::LogBilgiYaz(m_session, u"KKM"_s, u"D"_s, u"OLDREFNOM="_s + QString::number(header.REFNO, 'f', 0), QString(),
                      u",Tarih: "_s + header.TARIH.toString(u"dd.MM.yyyy"_s));
}

// Does not try to take a missing lock, unlike save. The lock is released and the slip emptied only
// after success; a failed removal leaves both as they were.
bool CardSlip::remove()
{
    if (!locked()
        || !framework::removeLogged(m_session, loggedRow(u"Kredi kartı slibi silinemedi"_s), [this] { checkRemove(); },
                                    [this](platform::Database &db) { erase(db); }))
        return false;
    m_lock.reset();
    header = {};
    lines.clear();
    return true;
}

framework::LoggedRow CardSlip::loggedRow(const QString &failureNote) const
{
    return {u"KKM"_s, SqlCondition::equals(u"REFNO"_s, header.REFNO), failureNote};
}

// Copies the header from the editor's record but not the lines, which have to be in this object
// already. It must run before writeRecord, which does not look at the record it is given.
void CardSlip::checkRecord(platform::Dataset &record)
{
    takeHeader(record);
    checkSave();
}

framework::DecidedValues CardSlip::writeRecord(platform::Transaction &, const platform::Dataset &)
{
    write(m_session.DBConn);
    // Hands back the totals computed from the lines, so that the editor's row can show what was
    // stored.
    return {{u"TUTAR"_s, header.TUTAR}, {u"TUTARTL"_s, header.TUTARTL}};
}

void CardSlip::checkRemoval(const platform::Dataset &record)
{
    // A record still being inserted has no stored rows, so there is nothing to check, and
    // removeRecord skips it likewise.
    if (record.state() == platform::Dataset::State::Insert)
        return;
    takeHeader(record);
    checkRemove();
}

// Deletes by header.REFNO and not by the record passed in, so checkRemoval has to have filled the
// header first.
void CardSlip::removeRecord(platform::Transaction &, const platform::Dataset &record)
{
    if (record.state() != platform::Dataset::State::Insert)
        erase(m_session.DBConn);
}

} // namespace vexa::treasury
