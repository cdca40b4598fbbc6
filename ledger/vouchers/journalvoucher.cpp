/*
 * Keeps one voucher, a header with its lines, in memory and checks, stores and deletes it as rows
 * of MHFISM and MHFISH. create or open fills it and takes the record lock; setLineValue then keeps
 * the currency and local amounts of a line in step, and computeTotals the sums in the header. save
 * and remove pass a check and a database step to the logged routines. A form that holds the header
 * in a Dataset reaches the same steps through checkRecord, writeRecord, checkRemoval and
 * removeRecord. In both ways the check has to run before the write, because the totals that are
 * stored come from it.
 */
#include "ledger/vouchers/journalvoucher.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/recordhistory.h"
#include "core/locks/recordkeylock.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/registry/registry.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "ledger/chart/codetrees.h"
#include "ledger/ledgerchecks.h"
#include "ledger/ledgerparameters.h"
#include "ledger/vouchers/lineorder.h"
#include "ledger/vouchers/voucherlinewriter.h"
#include "ledger/vouchers/vouchersources.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDebug>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using vexa::platform::SqlCondition;

namespace vexa::ledger {

namespace {

const QString SourceDiffers = u"!!! Kaynak farklı !!!"_s;

/// The payment type an account's first three characters stand for.
QString paymentTypeOf(const QString &account)
{
    // An account such as 100.01 is judged by "100" and gives "Nakit"; a prefix not listed below
    // gives an empty text.
    const QString prefix = account.left(3);
    if (prefix == u"100")
        return u"Nakit"_s;
    if (prefix == u"101" || prefix == u"103")
        return u"Çek"_s;
    if (prefix == u"121" || prefix == u"321")
        return u"Senet"_s;
    if (prefix == u"102")
        return u"Banka"_s;
    return {};
}

/// Which of `codes` `table` holds in `column` (under `filter`), read at once.
QSet<QString> storedCodes(platform::Database &db, const QString &table, const QString &column, const QSet<QString> &codes,
                          const SqlCondition &filter = {})
{
    // The result holds the codes as the database returns them, which may be spelled differently
    // from those asked for if its comparison is lenient.
    QSet<QString> found;
    if (codes.isEmpty())
        return found;
    const SqlCondition condition = SqlCondition::in(column, QVariantList(codes.cbegin(), codes.cend())) && filter;
    platform::Query q(db, u"SELECT "_s + column + u" FROM "_s + table + condition.where());
    q.exec(condition.params());
    while (q.next())
        found.insert(q.value(0).toString());
    return found;
}

// The separator keeps the three parts from running together. A filter is not part of the key, so
// two lookups in one table with different filters need a different `extra`: OKOD is asked for both
// BELGETURU and ODEMETURU, and a code found for one must not count for the other.
QString checkedKey(const QString &table, const QString &extra, const QString &code)
{
    return table + u'\x1f' + extra + u'\x1f' + code;
}

} // namespace

// A valid date becomes midnight of that day; an invalid one becomes a null that still has the
// date-time type.
QVariant storedDate(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Comma and point both serve as the decimal sign, so "12,5" gives 12.5. Text that does not parse
// counts as 0, and so does "1.234,50", which holds two points after the replacement.
double enteredNumber(const QVariant &value)
{
    bool ok = false;
    const double n = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? n : 0;
}

QString unbalancedVoucherMessage()
{
    return u"Borç Alacak toplamı eşit değil"_s;
}

JournalVoucher::JournalVoucher(core::Session &session, RecordLock lock)
    : m_session(session)
    , m_lockHolder(lock)
{
}

JournalVoucher::~JournalVoucher() = default;

int JournalVoucher::decimals() const
{
    return m_session.slot<core::Formats>().CarDec;
}

// The sums of both sides pass through here before checkSave compares them with !=; unrounded sums
// of doubles could differ in their last bits though the voucher balances.
double JournalVoucher::round(double value) const
{
    return core::Yuvarla(decimals(), value);
}

// Read from the parameter at each call. Three characters decide, so with 100.01 as the cash
// account 100.02 counts as cash too.
QString JournalVoucher::cashPrefix() const
{
    return parameters::CashAccount.read(m_session).trimmed().left(3);
}

bool JournalVoucher::isCashVoucher() const
{
    return header.FISTURU == voucherType::CashReceipt || header.FISTURU == voucherType::CashPayment;
}

// With RecordLock::Editor the lock is the caller's business and is taken as held; otherwise this
// voucher's own lock has to exist and be held.
bool JournalVoucher::locked() const
{
    return m_lockHolder == RecordLock::Editor || (m_lock && m_lock->held());
}

void JournalVoucher::takeLock()
{
    if (m_lockHolder == RecordLock::Editor)
        return;
    // The old lock goes first: a plain assignment would construct the new one while the old was
    // still held, and both may be for the same FISNO. Whether the new lock was obtained is for the
    // caller to ask through locked.
    m_lock.reset();
    m_lock = std::make_unique<core::RecordKeyLock>(m_session, u"MHFISM"_s, u"FISNO"_s, header.FISNO);
}

// Prepares a new voucher in memory; its rows are written by a later save. The FISNO is drawn
// before takeLock, which locks by that number.
void JournalVoucher::create(const QString &type)
{
    const core::Formats &formats = m_session.slot<core::Formats>();
    header = {};
    header.FISNO = core::NoAl(m_session, u"MHFISMFISNO"_s, u"MHFISM"_s, u"FISNO"_s);
    header.FISTURU = type;
    header.TARIH = m_session.Bugun;
    header.DOVKOD = formats.DovKod1;
    header.EVRAKNO = core::EvrakNoAl(m_session, QString(), u"MHFISM"_s, u"EVRAKNO"_s);
    lines.clear();
    takeLock();
    // The reference is used up before the closing lines are appended, since changing `lines` can
    // invalidate it.
    VoucherLine &first = appendLine();
    if (isCashVoucher())
        first.HESAPKODU = parameters::CashAccount.read(m_session).trimmed();
    // Closing lines are proposed as long as no line of this type is stored. If the database fails,
    // the error is logged and told, and the voucher stays open for lines entered by hand.
    if (type == voucherType::Closing
        && m_session.DBConn.scalar(u"SELECT COUNT(*) FROM MHFISH WHERE FISTURU = :FISTURU"_s, {{u"FISTURU"_s, type}}).toInt()
               == 0) {
        try {
            appendClosingLines();
            computeTotals();
            core::UyariGoster(u"Kapanış fişi oluşturuldu, kontrol edip kaydediniz"_s);
        } catch (const platform::DbError &e) {
            qWarning().noquote() << "Kapanış fişi oluşturulamadı:" << e.details();
            core::UyariGoster(u"Kapanış fişi oluşturulamadı"_s);
        }
    }
    // Needed for the other types as well: m_debit and m_credit may still hold the sums of the
    // voucher that was here before.
    computeTotals();
}

// The closing voucher closes what the working period's vouchers posted to
// each account, special vouchers left out; summing the whole table would
// close the earlier years' balances again.
void JournalVoucher::appendClosingLines()
{
    QDate from = m_session.DonemBaslangic;
    QDate to = m_session.DonemBitis;
    // If either end of the working period is missing, the calendar year of Bugun stands in for
    // both.
    if (!from.isValid() || !to.isValid()) {
        from = QDate(m_session.Bugun.year(), 1, 1);
        to = QDate(m_session.Bugun.year(), 12, 31);
    }
    platform::Query q(m_session.DBConn,
                      u"SELECT HESAPKODU, SUM(BORCTL) AS BORC, SUM(ALACAKTL) AS ALACAK FROM MHFISH "
                      "WHERE FISTURU <> :OZEL AND TARIH >= :BASLANGIC AND TARIH < :BITIS "
                      "GROUP BY HESAPKODU ORDER BY HESAPKODU"_s);
    // The end is the day after the period's last one, compared with <, so that a line carrying a
    // time on the last day is included: a period ending on 31 December reads everything before 1
    // January.
    q.exec({{u"OZEL"_s, voucherType::Special},
            {u"BASLANGIC"_s, QDateTime(from, QTime())},
            {u"BITIS"_s, QDateTime(to.addDays(1), QTime())}});
    const QString local = m_session.slot<core::Formats>().DovKod1;
    // The first line is the empty one every new voucher starts with.
    if (lines.size() == 1 && lines.first().HESAPKODU.isEmpty())
        lines.clear();
    while (q.next()) {
        // Rounded before the test for zero, so that a residue of the subtraction does not produce
        // a line for a settled account.
        const double d = round(q.number(u"BORC"_s) - q.number(u"ALACAK"_s));
        if (d == 0)
            continue;
        VoucherLine &line = appendLine();
        line.HESAPKODU = q.text(u"HESAPKODU"_s);
        line.DOVKOD = local;
        line.DOVKUR = 1;
        // The line takes the side opposite to the balance. Debits of 500 and credits of 200 leave
        // 300, which is credited; credits of 500 and debits of 200 give -300, which is debited as
        // 300. The rate is 1, so currency and local amount are equal.
        if (d > 0) {
            line.ALACAK = line.ALACAKTL = d;
            line.BA = 1;
        } else {
            line.BORC = line.BORCTL = -d;
        }
    }
}

// False has two meanings: the voucher does not exist, and then the present header and lines are
// untouched, or its lock was not obtained, and then it is loaded all the same and can be shown.
bool JournalVoucher::open(double fisNo)
{
    platform::Query q(m_session.DBConn, u"SELECT * FROM MHFISM WHERE FISNO = :FISNO"_s);
    q.exec({{u"FISNO"_s, fisNo}});
    if (!q.next())
        return false;
    header = {};
    header.FISNO = q.number(u"FISNO"_s);
    header.FISTURU = q.text(u"FISTURU"_s);
    header.TARIH = q.dateTime(u"TARIH"_s).date();
    header.EVRAKNO = q.text(u"EVRAKNO"_s);
    header.YEVMIYENO = q.number(u"YEVMIYENO"_s);
    header.OZELKOD = q.text(u"OZELKOD"_s);
    header.YETKIKODU = q.text(u"YETKIKODU"_s);
    header.ACIKLAMA = q.text(u"ACIKLAMA"_s);
    header.DOVKOD = q.text(u"DOVKOD"_s);
    header.DOVKUR = q.number(u"DOVKUR"_s);
    header.KAYNAK = q.text(u"KAYNAK"_s);
    header.KAPALI = q.text(u"KAPALI"_s);
    // The header query is closed before the lock and the lines use the same connection.
    q.finish();
    takeLock();
    readLines();
    computeTotals();
    return locked();
}

// Amounts are taken as stored and not derived again from the rate. REFNO settles the order of
// lines that share a SATIRNO.
void JournalVoucher::readLines()
{
    lines.clear();
    platform::Query q(m_session.DBConn, u"SELECT * FROM MHFISH WHERE FISNO = :FISNO ORDER BY SATIRNO, REFNO"_s);
    q.exec({{u"FISNO"_s, header.FISNO}});
    while (q.next()) {
        VoucherLine l;
        l.REFNO = q.number(u"REFNO"_s);
        l.SATIRNO = int(q.number(u"SATIRNO"_s));
        l.TARIH = q.dateTime(u"TARIH"_s).date();
        l.HESAPKODU = q.text(u"HESAPKODU"_s);
        l.MASMERKOD = q.text(u"MASMERKOD"_s);
        l.ACIKLAMA = q.text(u"ACIKLAMA"_s);
        l.DOVKOD = q.text(u"DOVKOD"_s);
        l.DOVKUR = q.number(u"DOVKUR"_s);
        l.BORC = q.number(u"BORC"_s);
        l.ALACAK = q.number(u"ALACAK"_s);
        l.BORCTL = q.number(u"BORCTL"_s);
        l.ALACAKTL = q.number(u"ALACAKTL"_s);
        // Read as text, so an empty or non-numeric BA becomes 0.
        l.BA = q.text(u"BA"_s).toInt();
        l.MIKTAR = q.number(u"MIKTAR"_s);
        l.KNO = q.text(u"KNO"_s);
        l.BELGETARIH = q.dateTime(u"BELGETARIH"_s).date();
        l.BELGENO = q.text(u"BELGENO"_s);
        l.BELGETURU = q.text(u"BELGETURU"_s);
        l.BELGETURUACIK = q.text(u"BELGETURUACIK"_s);
        l.ODEMETURU = q.text(u"ODEMETURU"_s);
        lines.append(l);
    }
}

// The returned reference holds until `lines` changes again. The date is provisional: writeLines
// gives the lines the header's date.
VoucherLine &JournalVoucher::appendLine()
{
    VoucherLine line;
    line.TARIH = m_session.Bugun;
    line.DOVKOD = m_session.slot<core::Formats>().DovKod1;
    line.KNO = m_session.KullaniciKodu;
    lines.append(line);
    return lines.last();
}

void JournalVoucher::removeLine(int row)
{
    lines.removeAt(row);
    computeTotals();
}

// Expects the new code in `line` already. A code that is not in the chart gives way to `previous`;
// one that exists but may not be used here is cleared instead. Both end in platform::Abort, so the
// caller's remaining steps do not run.
void JournalVoucher::editAccount(VoucherLine &line, int row, const QString &previous)
{
    if (line.HESAPKODU.isEmpty())
        return;
    try {
        core::requireCode(m_session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, line.HESAPKODU);
    } catch (const platform::Abort &) {
        line.HESAPKODU = previous;
        throw;
    }
    const QString code = line.HESAPKODU;
    // An empty message means the user has been told already, by HesapKoduKontrol, and just the
    // Abort is left to do.
    const auto clearAndRefuse = [&](const QString &message) {
        line.HESAPKODU.clear();
        if (!message.isEmpty())
            core::refuse(m_session, message);
        throw platform::Abort();
    };
    if (!HesapKoduKontrol(m_session, code, core::Notify::Show))
        clearAndRefuse({});
    if (isCashVoucher()) {
        const bool cash = code.left(3) == cashPrefix();
        if (row == 0 && !cash)
            clearAndRefuse(u"Lütfen kasa hesabı seçiniz"_s);
        if (row > 0 && cash)
            clearAndRefuse(u"Lütfen kasa hesabı seçmeyiniz"_s);
    }
    // A payment type that is already there is kept; otherwise an account starting with 101, for
    // example, sets "Çek".
    if (line.ODEMETURU.isEmpty())
        line.ODEMETURU = paymentTypeOf(code);
}

// The local amounts follow the currency amounts: a debit of 100 at a rate of 32.5 makes BORCTL
// 3250. A line in the local currency DovKod1 gets the rate 1 whatever is passed. A line without a
// positive debit is treated as a credit line, and the other side is set to 0.
void JournalVoucher::followRate(VoucherLine &line, double rate)
{
    if (line.DOVKOD == m_session.slot<core::Formats>().DovKod1) {
        line.DOVKUR = 1;
        return;
    }
    line.DOVKUR = rate;
    if (line.BORC <= 0) {
        line.ALACAKTL = round(line.ALACAK * rate);
        line.BORC = line.BORCTL = 0;
    } else {
        line.BORCTL = round(line.BORC * rate);
        line.ALACAK = line.ALACAKTL = 0;
    }
}

// Account and cost centre return at once, because they move no amount; the other fields leave the
// switch and reach computeTotals. `row` has to be an existing line.
void JournalVoucher::setLineValue(int row, LineField field, const QVariant &value)
{
    VoucherLine &line = lines[row];
    const double p = enteredNumber(value);
    const QString text = value.toString().trimmed();
    switch (field) {
    case LineField::HESAPKODU: {
        const QString previous = line.HESAPKODU;
        line.HESAPKODU = text;
        editAccount(line, row, previous);
        return;
    }
    case LineField::MASMERKOD: {
        const QString previous = line.MASMERKOD;
        line.MASMERKOD = text;
        // The new code is already in the line, so a refusal has to put the old one back before
        // passing the Abort on.
        try {
            core::requireCode(m_session, u"MHMASRAF"_s, u"MASMERKOD"_s, text);
        } catch (const platform::Abort &) {
            line.MASMERKOD = previous;
            throw;
        }
        return;
    }
    case LineField::DOVKOD: {
        const QString previous = line.DOVKOD;
        line.DOVKOD = text;
        if (!text.isEmpty()) {
            try {
                core::requireCode(m_session, u"DOVIZ"_s, u"DOVKOD"_s, text);
            } catch (const platform::Abort &) {
                line.DOVKOD = previous;
                throw;
            }
            // followRate reads DOVKOD, hence the call after the assignment. Changing to a foreign
            // currency leaves the rate as it was until DOVKUR is set.
            if (text == m_session.slot<core::Formats>().DovKod1)
                followRate(line, 1);
        }
        break;
    }
    case LineField::DOVKUR:
        followRate(line, p);
        break;
    case LineField::BORC:
        // In a cash payment the money leaves the cash account, so a debit on that account is
        // refused. The amount is set to 0 beforehand, since refuse ends the call.
        if (header.FISTURU == voucherType::CashPayment && !line.HESAPKODU.isEmpty()
            && line.HESAPKODU.left(3) == cashPrefix()) {
            line.BORC = 0;
            core::refuse(m_session, u"Lütfen değer girmeyiniz"_s);
        }
        line.BORC = round(p);
        // Entering one side empties the other in both currencies, which keeps the line one-sided
        // as checkLine demands.
        line.ALACAK = line.ALACAKTL = 0;
        if (line.DOVKUR > 0)
            line.BORCTL = round(line.DOVKUR * p);
        break;
    case LineField::ALACAK:
        // The counterpart for a cash receipt: its first line takes the money in and cannot be
        // credited. Here the row decides, not the account.
        if (header.FISTURU == voucherType::CashReceipt && row == 0) {
            line.ALACAK = 0;
            core::refuse(m_session, u"Lütfen değer girmeyiniz"_s);
        }
        line.ALACAK = round(p);
        line.BORC = line.BORCTL = 0;
        if (line.DOVKUR > 0)
            line.ALACAKTL = round(line.DOVKUR * p);
        break;
    // A local amount works back to the currency amount: 3250 at a rate of 32.5 gives 100. Without
    // a positive rate the division is left out and BORC stays as it was.
    case LineField::BORCTL:
        line.BORCTL = round(p);
        line.ALACAKTL = line.ALACAK = 0;
        if (line.DOVKUR > 0)
            line.BORC = round(p / line.DOVKUR);
        break;
    case LineField::ALACAKTL:
        line.ALACAKTL = round(p);
        line.BORCTL = line.BORC = 0;
        if (line.DOVKUR > 0)
            line.ALACAK = round(p / line.DOVKUR);
        break;
    }
    computeTotals();
}

// Adds up local amounts, since lines may be in different currencies. The balance goes to one of
// two fields and keeps its sign: debits of 130 and credits of 100 put 30 in TBORCTLBAKIYE, while
// 100 and 130 put -30 in TALACAKTLBAKIYE.
void JournalVoucher::computeTotals()
{
    double debit = 0;
    double credit = 0;
    for (const VoucherLine &line : std::as_const(lines)) {
        debit += line.BORCTL;
        credit += line.ALACAKTL;
    }
    m_debit = round(debit);
    m_credit = round(credit);
    header.TBORCTL = m_debit;
    header.TALACAKTL = m_credit;
    const double balance = round(m_debit - m_credit);
    header.TBORCTLBAKIYE = balance > 0 ? balance : 0;
    header.TALACAKTLBAKIYE = balance > 0 ? 0 : balance;
}

// KAYNAK "M" passes without a question. For another source the user gets a notice and then a
// question, and an answer other than Yes aborts the save or removal.
void JournalVoucher::askAboutSource()
{
    if (header.KAYNAK == u"M")
        return;
    core::MesajGoster(SourceDiffers, u"Uyarı"_s, core::MesajTipi::Tamam);
    if (core::MesajGoster(SourceDiffers + u"\r\n\r\nDevam edecek misiniz?"_s, u"Dikkat"_s, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        throw platform::Abort();
}

void JournalVoucher::checkLine(const VoucherLine &line, CheckedCodes &checked)
{
    // A long voucher names the same accounts and codes many times over: each
    // is looked up once per save.
    const auto require = [&](const QString &table, const QString &column, const QString &code,
                             const SqlCondition &filter = {}, const QString &extra = {}) {
        // Blank codes are not looked up. A code is remembered after requireCode has accepted it,
        // so a refused one is tested again at the next attempt.
        const QString key = checkedKey(table, extra, code);
        if (code.trimmed().isEmpty() || checked.contains(key))
            return;
        core::requireCode(m_session, table, column, code, filter, extra);
        checked.insert(key);
    };
    require(u"MHHESAPPLAN"_s, u"HESAPKODU"_s, line.HESAPKODU);
    require(u"DOVIZ"_s, u"DOVKOD"_s, line.DOVKOD);
    // Both amounts zero and both amounts set make the two tests equal; just one filled side
    // passes.
    if ((line.BORC != 0) == (line.ALACAK != 0))
        core::refuse(m_session, u"Borç veya Alacak rakamı giriniz"_s);
    if (line.BORCTL != 0 && line.ALACAKTL != 0)
        core::refuse(m_session, u"Dövizli Borç veya Alacak rakamı giriniz"_s);
    if (line.DOVKUR <= 0)
        core::refuse(m_session, u"Döviz kurunu 0 veya daha küçük girmeyiniz"_s);
    // This key has to match the one storedLineCodes builds for accounts with ALT "X"; an account
    // found there skips the call to HesapKoduKontrol.
    const QString leaf = checkedKey(u"MHHESAPPLANVIEW"_s, {}, line.HESAPKODU);
    if (!checked.contains(leaf)) {
        core::abortUnless(HesapKoduKontrol(m_session, line.HESAPKODU, core::Notify::Show));
        checked.insert(leaf);
    }
    require(u"MHMASRAF"_s, u"MASMERKOD"_s, line.MASMERKOD);
    static const SqlCondition documentTypes = SqlCondition::equals(u"FALAN"_s, u"BELGETURU"_s);
    static const SqlCondition paymentTypes = SqlCondition::equals(u"FALAN"_s, u"ODEMETURU"_s);
    require(u"OKOD"_s, u"OKOD"_s, line.BELGETURU, documentTypes, u"BELGETURU"_s);
    require(u"OKOD"_s, u"OKOD"_s, line.ODEMETURU, paymentTypes, u"ODEMETURU"_s);
    require(u"KULLAN"_s, u"KNO"_s, line.KNO);
}

// The codes the lines name that are there, read a table at a time; the
// lines' checks then look up only the others, and tell why they fail.
JournalVoucher::CheckedCodes JournalVoucher::storedLineCodes()
{
    // Sets, so that a code used on many lines is asked for once.
    QSet<QString> accounts, currencies, centres, documentTypes, paymentTypes, users;
    for (const VoucherLine &l : std::as_const(lines)) {
        accounts.insert(l.HESAPKODU);
        currencies.insert(l.DOVKOD);
        centres.insert(l.MASMERKOD);
        documentTypes.insert(l.BELGETURU);
        paymentTypes.insert(l.ODEMETURU);
        users.insert(l.KNO);
    }
    platform::Database &db = m_session.DBConn;
    CheckedCodes checked;
    const auto take = [&](const QString &table, const QString &column, const QSet<QString> &codes,
                          const SqlCondition &filter = {}, const QString &extra = {}) {
        // The key uses the code as read from the table. A line that spells it differently finds no
        // match and goes through the single lookup in checkLine, so a miss here costs time but
        // refuses nothing.
        for (const QString &code : storedCodes(db, table, column, codes, filter))
            checked.insert(checkedKey(table, extra, code));
    };
    take(u"MHHESAPPLAN"_s, u"HESAPKODU"_s, accounts);
    take(u"MHHESAPPLANVIEW"_s, u"HESAPKODU"_s, accounts, SqlCondition::equals(u"ALT"_s, u"X"_s));
    take(u"DOVIZ"_s, u"DOVKOD"_s, currencies);
    take(u"MHMASRAF"_s, u"MASMERKOD"_s, centres);
    take(u"OKOD"_s, u"OKOD"_s, documentTypes, SqlCondition::equals(u"FALAN"_s, u"BELGETURU"_s), u"BELGETURU"_s);
    take(u"OKOD"_s, u"OKOD"_s, paymentTypes, SqlCondition::equals(u"FALAN"_s, u"ODEMETURU"_s), u"ODEMETURU"_s);
    take(u"KULLAN"_s, u"KNO"_s, users);
    return checked;
}

// Repeats the account and cost centre checks inside the write. Both code trees are locked before
// the reading, so that what is confirmed here still holds when the lines are stored.
void JournalVoucher::confirmLineCodes()
{
    platform::Database &db = m_session.DBConn;
    lockCodeTree(db, CodeTree::accounts());
    lockCodeTree(db, CodeTree::costCentres());
    QSet<QString> accounts, centres;
    for (const VoucherLine &l : std::as_const(lines)) {
        // A blank account goes into the set and is looked up like the others; a blank cost centre
        // is left out, because a line may go without one.
        accounts.insert(l.HESAPKODU);
        if (!l.MASMERKOD.trimmed().isEmpty())
            centres.insert(l.MASMERKOD);
    }
    // A code changed since the checks: deleted, or given a sub-code.
    const auto firstMissing = [&](const QString &table, const QString &column, const QSet<QString> &codes,
                                  const SqlCondition &filter) -> std::optional<QString> {
        // Numbers of codes are compared first, so a code the database matched under another
        // spelling is not reported as missing. The codes themselves are searched when fewer came
        // back than were asked for.
        const QSet<QString> found = storedCodes(db, table, column, codes, filter);
        if (found.size() >= codes.size())
            return std::nullopt;
        for (const QString &code : codes)
            if (!found.contains(code))
                return code;
        return *codes.cbegin();
    };
    if (const auto account = firstMissing(u"MHHESAPPLANVIEW"_s, u"HESAPKODU"_s, accounts,
                                          SqlCondition::equals(u"ALT"_s, u"X"_s)))
        core::refuse(db, u"Alt seviye hesap kodu giriniz\r\n"_s + *account);
    if (const auto centre = firstMissing(u"MHMASRAF"_s, u"MASMERKOD"_s, centres, {}))
        core::refuse(db, u"Masraf merkezi bulunamadı\r\n"_s + *centre);
}

// The source question and the period come first, before the lines are looked at. Either the method
// returns with fresh totals in the header or it leaves by an exception.
void JournalVoucher::checkSave()
{
    askAboutSource();
    core::abortUnless(core::DonemKontrol(m_session, header.TARIH));
    if (lines.isEmpty())
        core::refuse(m_session, u"Hareket girilmemiş"_s);
    CheckedCodes checked = storedLineCodes();
    for (const VoucherLine &line : std::as_const(lines))
        checkLine(line, checked);
    // `lines` can be changed from outside without setLineValue, so the sums are taken anew before
    // they are compared and later stored.
    computeTotals();
    // Every type balances: a voucher whose sides differ would leave the
    // books out of balance for every report that sums the lines.
    if (m_debit != m_credit)
        core::refuse(m_session, unbalancedVoucherMessage());
}

// Replaces the stored lines as a whole instead of comparing them, so the lines get new REFNO
// values at each save.
void JournalVoucher::writeLines()
{
    platform::Database &db = m_session.DBConn;
    const parameters::VoucherLineOrder order = parameters::LineOrder.read(m_session);
    // The sort is stable, so lines that rank equal stay in the order they were entered. It works
    // on `lines` itself, which means the order in memory matches the stored one afterwards.
    if (order != parameters::VoucherLineOrder::Entry)
        std::stable_sort(lines.begin(), lines.end(), [order](const VoucherLine &a, const VoucherLine &b) { return lineBefore(order, a, b); });

    db.exec(u"DELETE FROM MHFISH WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, header.FISNO}});
    if (lines.isEmpty())
        return;
    // One block of keys and several lines to a statement: a voucher of
    // thousands of lines costs a few hundred round trips, not one a line.
    VoucherLineWriter writer(db);
    for (int i = 0; i < lines.size(); ++i) {
        VoucherLine &l = lines[i];
        l.SATIRNO = i + 1;
        // The side is derived from the amounts: 1 for a line without a positive debit, 0 for a
        // debit line.
        l.BA = l.BORC <= 0 ? 1 : 0;
        l.TARIH = header.TARIH;
        writer.add(header.FISNO, header.FISTURU, l);
    }
    // The keys form one run in the order the lines were added: a first key of 501 and three lines
    // give 501, 502 and 503. The loop must therefore follow the same order as the one calling add.
    const double firstKey = writer.finish();
    for (int i = 0; i < lines.size(); ++i)
        lines[i].REFNO = firstKey + i;
}

// Document number and codes are confirmed before the first row changes. Expects checkSave to have
// run, as the totals bound below are those it left in the header.
void JournalVoucher::write(platform::Database &db)
{
    // The number is tested here, under the numbering lock, not before: two
    // vouchers made at once are given the same number, and only the first
    // to save may store it.
    if (core::documentNumberTaken(db, u"MHFISM"_s, u"EVRAKNO"_s, header.EVRAKNO, {u"FISNO"_s}, {}, {header.FISNO}))
        core::refuse(db, u"Evrak no mevcut"_s);
    confirmLineCodes();
    // Asked of the table and not remembered in the object, so a new and an opened voucher take the
    // same path: update if the row exists, insert if not.
    const bool stored
        = db.scalar(u"SELECT COUNT(*) FROM MHFISM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, header.FISNO}}).toInt() > 0;
    writeLines();
    const core::UpdateStatements statements = core::UpdateSQLOlusturConn(u"MHFISM"_s, db);
    platform::Query q(db, stored ? statements.modifySql : statements.insertSql);
    q.bind({{u"FISNO"_s, header.FISNO},
            {u"TARIH"_s, storedDate(header.TARIH)},
            {u"FISTURU"_s, header.FISTURU},
            {u"EVRAKNO"_s, header.EVRAKNO},
            {u"OZELKOD"_s, header.OZELKOD},
            {u"YETKIKODU"_s, header.YETKIKODU},
            {u"ACIKLAMA"_s, header.ACIKLAMA},
            {u"YEVMIYENO"_s, header.YEVMIYENO},
            {u"DOVKOD"_s, header.DOVKOD},
            {u"DOVKUR"_s, header.DOVKUR},
            {u"TBORCTL"_s, header.TBORCTL},
            {u"TALACAKTL"_s, header.TALACAKTL},
            {u"TBORCTLBAKIYE"_s, header.TBORCTLBAKIYE},
            {u"TALACAKTLBAKIYE"_s, header.TALACAKTLBAKIYE},
            {u"KAYNAK"_s, header.KAYNAK},
            {u"KAPALI"_s, header.KAPALI}});
    // The update finds its row by the old key, which equals the new one because FISNO does not
    // change here; the value is bound for the update alone.
    if (stored)
        q.bind(u"OLD_FISNO"_s, header.FISNO);
    q.exec();
}

// A voucher without its lock tries once more to get it, for instance when another user held it at
// opening. False without a check or a write means it is still held elsewhere.
bool JournalVoucher::save()
{
    if (!locked()) {
        takeLock();
        if (!locked())
            return false;
    }
    // The lines stand as stored (keys, numbers, sides): nothing to read back.
    return framework::saveLogged(m_session, loggedRow(u"Muhasebe fişi kaydedilemedi"_s), [this] { checkSave(); },
                                 [this](platform::Database &db) { write(db); });
}

void JournalVoucher::checkRemove()
{
    askAboutSource();
    core::abortUnless(core::DonemKontrol(m_session, header.TARIH));
}

// A voucher from another source is released there before its rows go, within the same database
// step. The test for "M" matches the one in askAboutSource.
void JournalVoucher::erase(platform::Database &db)
{
    if (header.KAYNAK != u"M")
        m_session.registry().part<VoucherSources>().release(db, header.KAYNAK, header.FISNO);
    db.exec(u"DELETE FROM MHFISH WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, header.FISNO}});
    db.exec(u"DELETE FROM MHFISM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, header.FISNO}});
}

// Unlike save, this does not try to take a missing lock. The lock and the memory are given up
// after the deletion has succeeded; a failure leaves the voucher as it was.
bool JournalVoucher::remove()
{
    if (!locked()
        || !framework::removeLogged(m_session, loggedRow(u"Muhasebe fişi silinemedi"_s), [this] { checkRemove(); },
                                    [this](platform::Database &db) { erase(db); }))
        return false;
    m_lock.reset();
    header = {};
    lines.clear();
    return true;
}

// Built from the present FISNO, so it has to be called while the header is still filled; remove
// empties the header afterwards.
framework::LoggedRow JournalVoucher::loggedRow(const QString &failureNote) const
{
    return {u"MHFISM"_s, SqlCondition::equals(u"FISNO"_s, header.FISNO), failureNote};
}

namespace {

/// The header's text fields by their column.
const std::pair<QString, QString VoucherHeader::*> HeaderTexts[]
    = {{u"FISTURU"_s, &VoucherHeader::FISTURU},   {u"EVRAKNO"_s, &VoucherHeader::EVRAKNO},
       {u"OZELKOD"_s, &VoucherHeader::OZELKOD},   {u"YETKIKODU"_s, &VoucherHeader::YETKIKODU},
       {u"ACIKLAMA"_s, &VoucherHeader::ACIKLAMA}, {u"DOVKOD"_s, &VoucherHeader::DOVKOD},
       {u"KAYNAK"_s, &VoucherHeader::KAYNAK},     {u"KAPALI"_s, &VoucherHeader::KAPALI}};

} // namespace

// Copies the record into the header but leaves the totals out, since those are computed from the
// lines.
void JournalVoucher::takeHeader(const platform::Dataset &record)
{
    VoucherHeader &h = header;
    const auto number = [&](const QString &name) { return record.fieldByName(name).asFloat(); };
    h.FISNO = number(u"FISNO"_s);
    h.TARIH = record.fieldByName(u"TARIH"_s).asDateTime().date();
    h.YEVMIYENO = number(u"YEVMIYENO"_s);
    const double rate = number(u"DOVKUR"_s);
    // A missing or negative rate becomes 1.
    h.DOVKUR = rate > 0 ? rate : 1;
    // The table HeaderTexts serves this method and showHeader alike. open and write name their
    // columns themselves, so a new text column has to be added there too.
    for (const auto &[name, member] : HeaderTexts)
        h.*member = record.fieldByName(name).asString();
    // An empty source counts as "M"; otherwise askAboutSource would question the voucher and erase
    // would look for a source to release.
    if (h.KAYNAK.isEmpty())
        h.KAYNAK = u"M"_s;
    for (VoucherLine &line : lines)
        line.TARIH = h.TARIH;
}

// The way back from takeHeader, with the four totals added, so the record shows what computeTotals
// found.
void JournalVoucher::showHeader(platform::Dataset &record) const
{
    const VoucherHeader &h = header;
    record.fieldByName(u"FISNO"_s).setValue(h.FISNO);
    record.fieldByName(u"TARIH"_s).setValue(storedDate(h.TARIH));
    record.fieldByName(u"YEVMIYENO"_s).setValue(h.YEVMIYENO);
    record.fieldByName(u"DOVKUR"_s).setValue(h.DOVKUR);
    for (const auto &[name, member] : HeaderTexts)
        record.fieldByName(name).setValue(h.*member);
    for (const auto &[name, value] :
         {std::pair{u"TBORCTL"_s, h.TBORCTL}, std::pair{u"TALACAKTL"_s, h.TALACAKTL},
          std::pair{u"TBORCTLBAKIYE"_s, h.TBORCTLBAKIYE}, std::pair{u"TALACAKTLBAKIYE"_s, h.TALACAKTLBAKIYE}})
        record.fieldByName(name).setValue(value);
}

// The header is taken over first, because checkSave judges the period and source of the header in
// memory.
void JournalVoucher::checkRecord(platform::Dataset &record)
{
    takeHeader(record);
    checkSave();
}

// Writes the header that checkRecord took over, not the record passed in, so checkRecord has to
// come first. The statements run on the session's connection. The totals are returned because they
// were decided here and not entered in the record.
framework::DecidedValues JournalVoucher::writeRecord(platform::Transaction &, const platform::Dataset &)
{
    write(m_session.DBConn);
    return {{u"TBORCTL"_s, header.TBORCTL},
            {u"TALACAKTL"_s, header.TALACAKTL},
            {u"TBORCTLBAKIYE"_s, header.TBORCTLBAKIYE},
            {u"TALACAKTLBAKIYE"_s, header.TALACAKTLBAKIYE}};
}

void JournalVoucher::checkRemoval(const platform::Dataset &record)
{
    // A record still being inserted has no stored rows, so neither period nor source needs
    // checking; removeRecord makes the same test and erases nothing.
    if (record.state() == platform::Dataset::State::Insert)
        return;
    takeHeader(record);
    checkRemove();
}

// erase works with the FISNO and source that checkRemoval put into the header, so that call has to
// come first.
void JournalVoucher::removeRecord(platform::Transaction &, const platform::Dataset &record)
{
    if (record.state() != platform::Dataset::State::Insert)
        erase(m_session.DBConn);
}

} // namespace vexa::ledger
