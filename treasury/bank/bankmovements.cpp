/*
 * Checks, writes and deletes bank movements together with the rows that depend on them. A save
 * first runs the checks, which also normalise the movement, and then the write inside the caller's
 * transaction: it takes the card locks, assigns keys, removes the old postings, writes the new
 * ones and puts the movement's own row last. A delete checks the stored pair again, removes the
 * postings, logs the event and deletes the row. The table of kinds decides which postings are
 * written and removed, and functions from the session's registry supply the posting checks and the
 * account rows.
 */
#include "treasury/bank/bankmovements.h"

#include "core/checks/codechecks.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/eventlog.h"
#include "core/messages/refusal.h"
#include "core/registry/registry.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/rowinserts.h"
#include "platform/db/sqlcondition.h"
#include "platform/logicerror.h"
#include "treasury/bank/bankcardlock.h"
#include "treasury/bank/bankkinds.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/bank/bankservices.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/cash/cashlines.h"
#include "treasury/checks/treasurychecks.h"
#include "treasury/rates/rates.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using platform::Query;
using platform::SqlCondition;

namespace {

// Thrown when a row that should be stored is not found on reading, updating or deleting it.
const QString Gone = u"Kayıt bulunamadı: başka bir kullanıcı değiştirmiş ya da silmiş olabilir"_s;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Column names double as placeholder names, so the names in BankMovement::params() must match
// those in columns(). The text is built once and reused.
QString insertStatement()
{
    static const QString sql = u"INSERT INTO BANKAH ("_s + BankMovement::columnList() + u") VALUES (:"_s
                               + BankMovement::columns().join(u",:"_s) + u")"_s;
    return sql;
}

// MHFISNO is left out of the SET list, so saving a movement leaves the stored value as it is,
// whatever the caller's copy holds. BREFNO appears only in the WHERE clause.
QString updateStatement()
{
    static const QString sql = []() -> QString {
        QStringList sets;
        for (const QString &column : BankMovement::columns())
            if (column != QLatin1String("BREFNO") && column != QLatin1String("MHFISNO"))
                sets << column + u"=:"_s + column;
        return u"UPDATE BANKAH SET "_s + sets.join(u","_s) + u" WHERE BREFNO=:BREFNO"_s;
    }();
    return sql;
}

// The functions in this part can be empty, so they are tested before each call. An empty check is
// skipped, while writeAccountRow throws when its function is empty.
BankMovementServices &services(core::Session &session)
{
    return session.registry().part<BankMovementServices>();
}

/// A column of the bank account `code` (BANKA).
QString bankColumn(core::Session &session, const QString &code, const QString &column)
{
    return core::DegerAl(session, u"BANKA"_s, column, SqlCondition::equals(u"BKODU"_s, code.trimmed())).trimmed();
}

} // namespace

BankMovements::BankMovements(core::Session &session)
    : m_session(session)
{
}

// Locks only the card of the row itself. The counter row of a pair is inserted through here, after
// writeEntries has dealt with the locks of both cards.
void BankMovements::insertRow(const BankMovement &m)
{
    lockBankCards(m_session.DBConn, {m.BKODU});
    insertLocked(m);
}

void BankMovements::insertLocked(const BankMovement &m)
{
    m_session.DBConn.exec(insertStatement(), m.params());
}

void BankMovements::updateRow(const BankMovement &m)
{
    platform::SqlParams params = m.params();
    // The update statement has no placeholder for MHFISNO, so its parameter must go too.
    params.removeIf([](const platform::SqlParam &p) { return p.name == QLatin1String("MHFISNO"); });
    // No row hit means the movement vanished meanwhile; throwing keeps the save from ending as if
    // it had been written.
    if (m_session.DBConn.execCount(updateStatement(), params) == 0)
        throw platform::DbError(platform::DbError::Kind::Statement, Gone, updateStatement());
}

void BankMovements::deleteRow(double brefno)
{
    // A movement without a counter row passes 0 here. Without this guard the BHREFNO test would
    // delete any rows that hold 0 in that column.
    if (brefno <= 0)
        return;
    m_session.DBConn.exec(u"DELETE FROM BANKAH WHERE BREFNO = :BREFNO OR BHREFNO = :BREFNO"_s, {{u"BREFNO"_s, brefno}});
}

BankMovement BankMovements::load(double brefno)
{
    Query q(m_session.DBConn, u"SELECT "_s + BankMovement::columnList() + u" FROM BANKAH WHERE BREFNO=:BREFNO"_s);
    q.bind(u"BREFNO"_s, brefno).exec();
    return q.next() ? BankMovement::fromQuery(q) : BankMovement();
}

void BankMovements::recomputeLocalAmount(platform::Dataset &record)
{
    const bool inserting = record.state() == platform::Dataset::State::Insert;
    // In any state other than Insert or Edit the record is left untouched.
    if (!inserting && record.state() != platform::Dataset::State::Edit)
        return;
    const double amount = record.fieldByName(u"TUTAR"_s).asFloat();
    const QString currency = record.fieldByName(u"DOVKOD"_s).asString();
    platform::Field &local = record.fieldByName(u"TUTARTL"_s);
    // In the local currency TUTARTL follows TUTAR, on new and edited records alike. In another
    // currency a new record with 100 at a rate of 32.5 gets 3250, while an edited one keeps the
    // TUTARTL it has.
    if (isLocalCurrency(m_session, currency))
        local.setValue(amount);
    else if (inserting)
        local.setValue(amount * KurAl(m_session, currency, record.fieldByName(u"TARIH"_s).asDateTime().date()));
}

void BankMovements::checkStored(const BankMovement &m)
{
    core::abortUnless(core::DonemKontrol(m_session, m.TARIH));
    if (const auto &check = services(m_session).postingCheck)
        core::abortUnless(check(m_session, m.MHFISNO));
}

void BankMovements::checkStoredPair(const BankMovement &stored)
{
    checkStored(stored);
    // A counter row that can't be found is passed over, so a pair with a lost half can still be
    // changed or deleted.
    if (stored.KHBREFNO > 0)
        if (const BankMovement counter = load(stored.KHBREFNO); counter.BREFNO != 0)
            checkStored(counter);
}

void BankMovements::checkEntry(BankMovement &m)
{
    const auto refuse = [this](const QString &text) { core::refuse(m_session, text); };
    // For a new movement this is an empty row with BREFNO 0, so the tests on stored values below
    // need isStored or a key above 0.
    const BankMovement stored = m.BREFNO > 0 ? load(m.BREFNO) : BankMovement();
    const bool isStored = stored.BREFNO != 0;

    // The entered and the stored source are both tested, so a row of another source does not pass
    // because KA was changed in the record.
    if (m.KA != QLatin1String("B") || (isStored && stored.KA != QLatin1String("B")))
        refuse(messages::BankOtherSource);
    if (m.BFISNO > 0 || stored.BFISNO > 0)
        refuse(messages::BankVoucherRow);
    // Trimmed in the movement itself, because the code is compared with literals such as "45"
    // further down.
    m.ISLEMTUR = m.ISLEMTUR.trimmed();
    const BankKind *kind = bankKind(m.ISLEMTUR);
    // A code that is none of the kinds has no ledger, and so is incomplete.
    m.HESTUR = kind ? kind->HESTUR : QString();
    // Kinds 57 and 65 are not in the table, so this must come before the missing-information check
    // to give them their own texts.
    if (m.ISLEMTUR == QLatin1String("57"))
        refuse(messages::BankCollectionHere);
    if (m.ISLEMTUR == QLatin1String("65"))
        refuse(messages::CustomerCollectionHere);
    if (kind && kind->posting == BankPosting::Refused)
        refuse(messages::CardSaleHere);

    // An amount counts as missing when it is not a number or rounds to zero at the configured
    // decimals: with two decimals 0.004 is missing and 0.01 is not. A negative amount passes.
    const auto none = [decimals = m_session.slot<core::Formats>().CarDec](double amount) {
        return std::isnan(amount) || core::roundedSign(decimals, amount) == 0;
    };
    // The refusal throws, so from here on kind is not null and the code below may use it freely.
    if (!kind || isBlank(m.BKODU) || isBlank(m.DOVKOD) || isBlank(m.KA) || none(m.TUTAR) || none(m.TUTARTL)
        || !m.TARIH.isValid())
        refuse(messages::BankMissingInformation);
    core::abortUnless(core::DonemKontrol(m_session, m.TARIH));
    core::abortUnless(core::YetkiKoduKontrol(m_session, m.YETKIKODU, core::Notify::Show));

    // A Free field passes both tests, and a value of spaces counts as blank.
    const auto rule = [&](FieldRule r, const QString &value, const QString &missing, const QString &notTaken) {
        if (r == FieldRule::Required && isBlank(value))
            refuse(missing);
        if (r == FieldRule::Empty && !isBlank(value))
            refuse(notTaken);
    };
    rule(kind->KODU, m.KODU, messages::AccountCodeMissing, messages::AccountCodeNotTaken);
    rule(kind->KHBKODU, m.KHBKODU, messages::CounterBankMissing, messages::CounterBankNotTaken);
    const bool pair = kind->posting == BankPosting::CounterRow;
    if (pair && m.KHBKODU.trimmed() == m.BKODU.trimmed())
        refuse(messages::SameBanks);
    rule(kind->MASKOD, m.MASKOD, messages::ExpenseCodeMissing, messages::ExpenseCodeNotTaken);
    if (!isBlank(m.MASKOD)) {
        core::requireCode(m_session, u"KASAMASRAF"_s, u"MASKOD"_s, m.MASKOD);
        core::abortUnless(MasrafKoduKontrol(m_session, m.MASKOD));
    }

    core::abortUnless(BankaDovizKontrol(m_session, m.BKODU, m.DOVKOD));
    // Both accounts of kinds 45 and 46 must suit the movement's one currency, so these transfers
    // carry no second amount. The counter account must have BK "B", and for 45 the movement's own
    // account must have BK "K".
    const bool cardTransfer = m.ISLEMTUR == QLatin1String("45") || m.ISLEMTUR == QLatin1String("46");
    if (cardTransfer) {
        core::abortUnless(BankaDovizKontrol(m_session, m.KHBKODU, m.DOVKOD));
        if (bankColumn(m_session, m.KHBKODU, u"BK"_s) != QLatin1String("B"))
            refuse(m.KHBKODU + messages::UseBankAccount);
        if (m.ISLEMTUR == QLatin1String("45") && bankColumn(m_session, m.BKODU, u"BK"_s) != QLatin1String("K"))
            refuse(m.BKODU + messages::UseCreditCard);
    }

    rule(kind->KASAKOD, m.KASAKOD, messages::CashDeskMissing, messages::CashDeskNotTaken);
    // A kind whose cash desk must be empty has no code to check at this point.
    if (kind->KASAKOD == FieldRule::Required)
        core::abortUnless(KasaKoduKontrol(m_session, m.KASAKOD, core::Notify::Show));

    core::abortUnless(core::ProjeNoKontrol(m_session, m.PRJNO));
    if (const auto &check = services(m_session).postingCheck)
        core::abortUnless(check(m_session, m.MHFISNO));
    if (!isBlank(m.MUHKODU)) {
        core::requireCode(m_session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, m.MUHKODU);
        if (const auto &check = services(m_session).ledgerAccountCheck)
            core::abortUnless(check(m_session, m.MUHKODU));
    }
    if (!isBlank(m.MASMERKOD))
        core::requireCode(m_session, u"MHMASRAF"_s, u"MASMERKOD"_s, m.MASMERKOD);
    // The other row of a stored pair goes or is written anew with it.
    if (isStored && stored.KHBREFNO > 0)
        if (const BankMovement counter = load(stored.KHBREFNO); counter.BREFNO != 0)
            checkStored(counter);

    // Kinds 33 and 34 may join accounts of different currencies. The counter currency is read from
    // the counter account, not taken from the entry, and a differing one needs a counter amount of
    // at least 0.1, since no rate is applied here.
    const bool transfer = m.ISLEMTUR == QLatin1String("33") || m.ISLEMTUR == QLatin1String("34");
    if (transfer) {
        m.KHDOVKOD = bankColumn(m_session, m.KHBKODU, u"DOVKOD"_s);
        if (m.KHDOVKOD != m.DOVKOD.trimmed()) {
            if (std::isnan(m.KHTUTAR) || m.KHTUTAR < 0.1)
                refuse(messages::TransferAmountMissing);
        } else {
            m.KHTUTAR = m.TUTAR;
        }
    } else {
        // Zero makes writeCounter use the movement's own amount and currency.
        m.KHTUTAR = 0;
    }
    // Clears what an earlier choice of kind may have left, since only writeAccountRow reads this
    // amount and currency.
    if (kind->posting != BankPosting::AccountRow) {
        m.CHTUTAR = 0;
        m.CHDOVKOD.clear();
    }
    // The side comes from the kind, whatever the entry held. The write does not set it again, so a
    // caller that skips these checks must fill BA and HESTUR itself.
    m.BA = kind->BA;
}

// Removes cash rows, account rows and counter rows, but not the movements' own rows. A movement of
// unknown kind may have written anything, so both its cash and its account rows are removed.
void BankMovements::removePostings(const QList<BankMovement> &movements)
{
    // The one writer wrote what the kind asks: a known kind is spared the
    // removal of what it never writes.
    QList<double> cash;
    const auto &accountRows = services(m_session).accountRow;
    for (const BankMovement &m : movements) {
        const BankKind *kind = bankKind(m.ISLEMTUR);
        if (!kind || kind->posting == BankPosting::CashRow || kind->posting == BankPosting::TwoCashRows)
            cash << m.BREFNO;
        // Passing no row tells the function that the movement has none to write, where
        // writeAccountRow passes a filled one.
        if (accountRows && (!kind || kind->posting == BankPosting::AccountRow))
            accountRows(m_session, m.BREFNO, std::nullopt);
        if (m.BREFNO != 0 && m.KHBREFNO != 0)
            deleteRow(m.KHBREFNO);
    }
    // The keys are collected first so that one call covers the cash rows of all the movements.
    deleteSourcesCashLines(m_session, u"B"_s, cash);
}

QList<CashLine> BankMovements::cashRows(const BankMovement &m, bool paymentOrder) const
{
    CashLine line;
    line.KASAKOD = m.KASAKOD;
    line.kind = u"B"_s;
    line.KODU = m.BKODU;
    line.sourceKey = m.BREFNO;
    line.HTARIH = m.TARIH;
    line.BA = m.BA;
    line.TUTAR = m.TUTAR;
    line.TUTARTL = m.TUTARTL;
    line.DOVKOD = m.DOVKOD;
    line.ICINSI = u"N"_s;
    line.CEVRAK = m.EVRAK;
    line.CACIKLAMA = m.ACIKLAMA;
    line.OZELKOD = m.OZELKOD;
    line.PRJNO = m.PRJNO;
    line.YETKIKODU = m.YETKIKODU;
    // What the movement wrote before is gone already: removed with the
    // stored row's postings, and a new row has none.
    line.earlierLines = EarlierCashLines::Keep;
    if (!paymentOrder)
        return {line};
    // The order pays the expense out of the cash the bank row brought in:
    // the desk's balance stays as it was.
    CashLine payment = line;
    // For an order of 250 the first line is on side A with the bank's code, and this one is on
    // side B with the expense code and no KODU, also for 250. Both carry the movement's key as
    // source, by which they are removed together.
    payment.KODU.clear();
    payment.BA = u"B"_s;
    payment.CACIKLAMA = m.ACIKLAMA + u" (Otm.Ödm "_s + m.MASKOD + u" )"_s;
    payment.MASKOD = m.MASKOD;
    return {line, payment};
}

void BankMovements::writeAccountRow(const BankMovement &m)
{
    const auto &rows = services(m_session).accountRow;
    // Skipping the row silently would save a movement of kind 35 or 36 without its entry on the
    // customer's or supplier's account.
    if (!rows)
        throw platform::LogicError(u"Banka hareketinin cari hesap kaydını yazan bölüm yok"_s);
    // The account's own amount is used only when its currency is given too; otherwise amount and
    // currency both come from the movement, so the two never mix.
    const bool ownCurrency = m.CHTUTAR != 0 && !isBlank(m.CHDOVKOD);
    TreasuryAccountRow row;
    row.KODU = m.KODU;
    // The account row takes the side opposite to the bank: kind 35 is B at the bank and A here,
    // kind 36 the reverse.
    row.BA = m.ISLEMTUR == QLatin1String("35") ? u"A"_s : u"B"_s;
    row.TUTAR = ownCurrency ? m.CHTUTAR : m.TUTAR;
    row.DOVKOD = ownCurrency                ? m.CHDOVKOD
                 : isBlank(m.DOVKOD)        ? m_session.slot<core::Formats>().DovKod1
                                            : m.DOVKOD;
    row.TUTARTL = m.TUTARTL;
    row.TARIH = m.TARIH;
    row.ICINSI = u"F"_s;
    row.CEVRAK = m.EVRAK;
    row.CACIKLAMA = u"("_s + m.BKODU.trimmed() + u")"_s + m.ACIKLAMA;
    row.OZELKOD = m.OZELKOD;
    row.MASKOD = m.MASKOD;
    row.PRJNO = m.PRJNO;
    rows(m_session, m.BREFNO, row);
}

// Writes the mirror image of the movement, with the two banks and the two amounts swapped, and
// returns its key for the movement's KHBREFNO. The movement must have its own key already and be
// of a kind with CounterRow, as the counter fields are empty for other kinds.
double BankMovements::writeCounter(const BankMovement &m)
{
    deleteRow(m.KHBREFNO);
    const BankKind *kind = bankKind(m.ISLEMTUR);
    BankMovement counter;
    // The counter row gets a fresh key on each save, so a pair's KHBREFNO changes when the pair is
    // saved again.
    counter.BREFNO = core::NoAl(m_session, u"BREFNO"_s, u"BANKAH"_s, u"BREFNO"_s);
    counter.KHBREFNO = m.BREFNO;
    counter.TARIH = m.TARIH;
    counter.BKODU = m.KHBKODU;
    counter.KHBKODU = m.BKODU;
    // A transfer of 1000 USD with 920 EUR as counter amount gives a row of 920 EUR that holds 1000
    // USD as its own counter amount. TUTARTL is the same on both.
    const bool ownCurrency = m.KHTUTAR != 0;
    counter.TUTAR = ownCurrency ? m.KHTUTAR : m.TUTAR;
    counter.DOVKOD = ownCurrency              ? m.KHDOVKOD
                     : isBlank(m.DOVKOD)      ? m_session.slot<core::Formats>().DovKod1
                                              : m.DOVKOD;
    counter.TUTARTL = m.TUTARTL;
    counter.ISLEMTUR = kind->counterKind;
    counter.HESTUR = kind->counterHESTUR;
    counter.BA = kind->counterBA;
    counter.ACIKLAMA = m.ACIKLAMA;
    counter.EVRAK = m.EVRAK;
    counter.OZELKOD = m.OZELKOD;
    counter.PRJNO = m.PRJNO;
    counter.KA = u"B"_s;
    counter.KHTUTAR = m.TUTAR;
    counter.KHDOVKOD = m.DOVKOD;
    insertRow(counter);
    return counter.BREFNO;
}

// Works on a copy in a list of one, so m takes the new key and the other changes only when the
// write has succeeded.
void BankMovements::writeEntry(BankMovement &m, BankRow row, BankCardLocks locks)
{
    QList<BankMovement> one{m};
    writeEntries(one, row, locks);
    m = one.first();
}

void BankMovements::writeEntries(QList<BankMovement> &movements, BankRow row, BankCardLocks locks)
{
    QList<const BankKind *> kinds;
    QStringList cards;
    int newKeys = 0;
    // An unknown kind throws here, before any lock, key or row is touched. Both cards of each
    // movement are collected, since a counter row is written on the second.
    for (const BankMovement &m : std::as_const(movements)) {
        const BankKind *kind = bankKind(m.ISLEMTUR);
        if (!kind)
            throw platform::LogicError(u"Banka hareket türü yok: "_s + m.ISLEMTUR);
        kinds << kind;
        cards << m.BKODU << m.KHBKODU;
        newKeys += m.BREFNO <= 0 ? 1 : 0;
    }
    // Every card at once, in the order of their names.
    if (locks == BankCardLocks::Take)
        lockBankCards(m_session.DBConn, cards);
    // The counter is advanced once for the whole group: with three new movements and a first key
    // of 101 they get 101, 102 and 103. Without new ones it is not touched.
    double next = newKeys > 0 ? core::NoAl(m_session, u"BREFNO"_s, u"BANKAH"_s, u"BREFNO"_s, newKeys) : 0;
    for (BankMovement &m : movements)
        if (m.BREFNO <= 0)
            m.BREFNO = next++;
    // What a movement wrote before, as stored: the caller's copy may name
    // another pair than the one the table holds.
    if (row == BankRow::Stored) {
        QList<BankMovement> before;
        for (const BankMovement &m : std::as_const(movements)) {
            before << load(m.BREFNO);
            if (before.last().BREFNO == 0)
                throw platform::DbError(platform::DbError::Kind::Statement, Gone, updateStatement());
            // Posted or closed since the checks: asked again where it counts.
            checkStoredPair(before.last());
        }
        // Old and new versions are both passed because the kind may have changed: from 33 to 31,
        // the stored version leads to the old counter row and the new one to the cash rows under
        // the same key.
        removePostings(before + movements);
    }

    QList<CashLine> cash;
    for (qsizetype i = 0; i < movements.size(); ++i) {
        BankMovement &m = movements[i];
        const BankPosting posting = kinds.at(i)->posting;
        if (posting == BankPosting::CashRow || posting == BankPosting::TwoCashRows)
            cash << cashRows(m, posting == BankPosting::TwoCashRows);
        if (posting == BankPosting::AccountRow)
            writeAccountRow(m);
        // The counter row comes before the movement's own row, which has to store its key. Other
        // kinds get 0, so a movement that is no longer a transfer loses its link.
        m.KHBREFNO = posting == BankPosting::CounterRow ? writeCounter(m) : 0;
        m.AKTAR2.clear();
        if (isBlank(m.ACIKLAMA))
            m.ACIKLAMA = kinds.at(i)->defaultText;
    }
    if (!cash.isEmpty())
        writeCashLines(m_session, cash);
    // The cards' locks are held since the start of the write.
    if (row == BankRow::Stored) {
        for (const BankMovement &m : std::as_const(movements))
            updateRow(m);
        return;
    }
    platform::RowInserts rows(m_session.DBConn, u"BANKAH"_s, BankMovement::columns());
    for (const BankMovement &m : std::as_const(movements))
        rows.add(m.params());
    rows.finish();
}

// Judges the row as stored, since the caller's copy may be outdated, and falls back to that copy
// when there is no stored row.
void BankMovements::checkErase(const BankMovement &m)
{
    const BankMovement stored = load(m.BREFNO);
    const BankMovement &current = stored.BREFNO != 0 ? stored : m;
    if (current.KA != QLatin1String("B"))
        core::refuse(m_session, messages::BankOtherSource);
    if (current.BFISNO > 0)
        core::refuse(m_session, messages::BankVoucherRow);
    checkStoredPair(current);
}

// Finds the postings by the kind and keys in the given movements, so these must hold what the
// table holds. Rows already gone raise no error here, unlike in eraseEntry.
void BankMovements::dropEntries(const QList<BankMovement> &movements)
{
    removePostings(movements);
    QVariantList keys;
    for (const BankMovement &m : movements)
        keys << m.BREFNO;
    for (const SqlCondition &some : SqlCondition::inParts(u"BREFNO"_s, keys))
        m_session.DBConn.exec(u"DELETE FROM BANKAH"_s + some.where(), some.params());
}

void BankMovements::eraseEntry(const BankMovement &m)
{
    // Checked again inside the transaction, because the pair may have been posted or its period
    // closed since checkErase.
    checkStoredPair(m);
    removePostings({m});
    const core::TableDictionary bankah = core::TableDictionary::read(m_session.DBConn, u"BANKAH"_s);
    const auto shown = [&](const char *column, const QVariant &value) {
        return core::displayedValue(m_session, bankah, QLatin1String(column), value);
    };
    core::LogBilgiYaz(m_session, u"BANKAH"_s, u"D"_s,
                      u"OLDBREFNO="_s + platform::fieldvalue::text(m.BREFNO, platform::FieldType::Float), QString(),
                      u"Ban.Kod: "_s + m.BKODU + u",Tarih: "_s + shown("TARIH", m.TARIH) + u",Tutar: "_s
                          + shown("TUTAR", m.TUTAR));
    const QString sql = u"DELETE FROM BANKAH WHERE BREFNO = :BREFNO"_s;
    // By now the postings are removed and the event is logged, so a missing row must throw for the
    // caller's transaction to undo both.
    if (m_session.DBConn.execCount(sql, {{u"BREFNO"_s, m.BREFNO}}) == 0)
        throw platform::DbError(platform::DbError::Kind::Statement, Gone, sql);
}

} // namespace vexa::treasury
