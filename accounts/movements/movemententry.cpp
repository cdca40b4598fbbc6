// The movement entered by hand (source "C"): the checks of its save and
// delete, and what it writes beside its own row.

#include "accounts/movements/accountmovements.h"

#include "accounts/accountsmessages.h"
#include "accounts/movements/movementrow.h"
#include "core/checks/codechecks.h"
#include "core/counters/documentnumbers.h"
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
#include "ledger/ledgerchecks.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/usererror.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/cash/cashlines.h"
#include "treasury/checks/treasurychecks.h"
#include "treasury/rates/rates.h"

#include <cmath>

namespace vexa::accounts {

using platform::Query;

namespace {

constexpr qsizetype CounterDescriptionLength = 255;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

/// The period and the ledger posting of a stored movement, which its save
/// and its delete may not touch.
void checkStored(core::Session &session, const AccountMovement &m)
{
    core::abortUnless(core::DonemKontrol(session, m.HTARIH));
    core::abortUnless(ledger::MuhasebeFisKontrol(session, m.MHFISNO));
}

} // namespace

// The SQL form of isCounter(). If movement 100 has counter 101, row 101 holds KHREFNO 100 and is
// found from 100; row 100 holds KHREFNO 101, but its lower key keeps it from being found as a
// counter of 101.
QList<AccountMovement> AccountMovements::countersOf(double crefno)
{
    QList<AccountMovement> rows;
    // Key 0 would match the hand-entered rows whose KHREFNO is 0, which are those without a pair.
    if (crefno <= 0)
        return rows;
    Query q(m_session.DBConn, QStringLiteral("SELECT ") + AccountMovement::columnList()
                                  + QStringLiteral(" FROM CARIHAR WHERE KHREFNO=:CREFNO AND CREFNO>:CREFNO AND KA='C'"));
    q.bind(QStringLiteral("CREFNO"), crefno).exec();
    while (q.next())
        rows.append(AccountMovement::fromQuery(q));
    return rows;
}

// Must select the same rows as countersOf(), because checkEntry() and checkErase() test those
// before they are deleted here. The guard matters more than there: key 0 would delete movements
// that have no pair.
void AccountMovements::deleteCounters(double crefno)
{
    if (crefno <= 0)
        return;
    // Every counter row pointing back at the movement, so that no save ever
    // leaves two, whatever KHREFNO the caller's copy of the movement held.
    m_session.DBConn.exec(QStringLiteral("DELETE FROM CARIHAR WHERE KHREFNO=:CREFNO AND CREFNO>:CREFNO AND KA='C'"),
                          {{QStringLiteral("CREFNO"), crefno}});
}

void AccountMovements::checkEntry(AccountMovement &m)
{
    // The source and counter checks look at the stored row, since the caller's copy may differ
    // from it. A new movement, or a key no longer in the table, is judged by the copy alone.
    const AccountMovement stored = m.CREFNO > 0 ? load(m.CREFNO) : AccountMovement();
    const AccountMovement &current = stored.CREFNO != 0 ? stored : m;
    const auto refuse = [this](const QString &text) { core::refuse(m_session, text); };

    core::abortUnless(core::DonemKontrol(m_session, m.HTARIH));
    core::abortUnless(core::YetkiKoduKontrol(m_session, m.YETKIKODU, core::Notify::Show));
    if (m.ICINSI != QLatin1String("N") && m.ICINSI != QLatin1String("F") && m.ICINSI != QLatin1String("D"))
        refuse(messages::WrongKind);
    if (m.KA != QLatin1String("C") || current.KA != QLatin1String("C"))
        refuse(messages::OtherSource);
    if (m.CFISNO > 0 || current.CFISNO > 0)
        refuse(messages::OtherSourceVoucher);
    if (current.isCounter())
        refuse(counterRowMessage());

    // An amount that shows as 0 is none; a NaN is refused below by its own message.
    const auto none = [decimals = m_session.slot<core::Formats>().CarDec](double amount) {
        // With two decimals 0.004 rounds to 0 and counts as missing, while 0.01 passes.
        return !std::isnan(amount) && core::roundedSign(decimals, amount) == 0;
    };
    // TUTARTL is tested as the caller delivers it, before the local currency sets it below, so a
    // movement in local currency has to arrive with it filled too.
    if (isBlank(m.KODU) || isBlank(m.DOVKOD) || none(m.TUTAR) || none(m.TUTARTL))
        refuse(messages::MissingInformation);
    // Stored back trimmed because later code compares exactly: writeCounter() would take "B " for
    // the other side and give the counter row "B" as well.
    m.BA = m.BA.trimmed();
    if (m.BA != QLatin1String("B") && m.BA != QLatin1String("A"))
        refuse(messages::WrongSide);
    core::requireCode(m_session, QStringLiteral("KART"), QStringLiteral("KODU"), m.KODU);
    // In the local currency both amounts must agree, so a differing TUTARTL is overwritten. For a
    // foreign currency the caller's value stays; no rate is looked up here. This comes before
    // amountRefusal(), which then judges the amounts that will be stored.
    if (treasury::isLocalCurrency(m_session, m.DOVKOD))
        m.TUTARTL = m.TUTAR;
    if (const QString refusal = amountRefusal(m); !refusal.isEmpty())
        refuse(refusal);
    if (m.isTransfer()) {
        if (isBlank(m.KHKODU))
            refuse(messages::CounterAccountMissing);
        // Both rows carry the same amount on opposite sides, so on one account they would cancel
        // out.
        if (m.KHKODU.trimmed() == m.KODU.trimmed())
            refuse(messages::CounterAccountSame);
        // The counter row is a movement of that account: it must exist as the account does.
        core::requireCode(m_session, QStringLiteral("KART"), QStringLiteral("KODU"), m.KHKODU);
    } else if (!isBlank(m.KHKODU)) {
        refuse(messages::CounterAccountNotTaken);
    }
    // An expense code is kept and checked on the "B" side of a cash or "F" movement; on a transfer
    // or the "A" side it is dropped without a message.
    if (!isBlank(m.MASKOD)) {
        if (m.ICINSI != QLatin1String("D") && m.BA == QLatin1String("B")) {
            core::requireCode(m_session, QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), m.MASKOD);
            core::abortUnless(treasury::MasrafKoduKontrol(m_session, m.MASKOD));
        } else {
            m.MASKOD.clear();
        }
    }
    core::abortUnless(core::ProjeNoKontrol(m_session, m.PRJNO));
    if (m.isCash()) {
        if (isBlank(m.KASAKOD))
            refuse(messages::CashBoxMissing);
        core::abortUnless(treasury::KasaKoduKontrol(m_session, m.KASAKOD, core::Notify::Show));
    } else {
        // A movement changed from cash to another kind does not keep its old cash box.
        m.KASAKOD.clear();
    }
    core::abortUnless(ledger::MuhasebeFisKontrol(m_session, m.MHFISNO));
    // The counter row of a transfer goes or is rewritten with it.
    for (const AccountMovement &counter : countersOf(m.CREFNO))
        checkStored(m_session, counter);
    if (!isBlank(m.MUHKODU)) {
        core::requireCode(m_session, QStringLiteral("MHHESAPPLAN"), QStringLiteral("HESAPKODU"), m.MUHKODU);
        core::abortUnless(ledger::HesapKoduKontrol(m_session, m.MUHKODU, core::Notify::Show));
    }
    if (!isBlank(m.MASMERKOD))
        core::requireCode(m_session, QStringLiteral("MHMASRAF"), QStringLiteral("MASMERKOD"), m.MASMERKOD);
}

void AccountMovements::checkEntryNumber(const AccountMovement &m)
{
    // A number has to be unique within one KA, so a row of another source may carry the same one.
    // COALESCE is needed because a later row with a NULL KHREFNO would make the negated condition
    // unknown and drop out of the search.
    platform::SqlCondition narrowing = platform::SqlCondition::equals(QStringLiteral("KA"), m.KA);
    // The movement's own counter rows carry its number; the save rewrites them.
    if (m.CREFNO > 0)
        narrowing = narrowing
                    && !platform::SqlCondition(QStringLiteral("COALESCE(KHREFNO, 0) = :KARSIREFNO AND CREFNO > :KARSIREFNO"),
                                               {{QStringLiteral("KARSIREFNO"), m.CREFNO}});
    // The movement's own key goes along so that its stored row is not taken for a duplicate when
    // it is saved again.
    core::checkDocumentNumberFree(m_session.DBConn, QStringLiteral("CARIHAR"), QStringLiteral("CEVRAK"), m.CEVRAK,
                                  {QStringLiteral("CREFNO")}, narrowing, {m.CREFNO});
}

double AccountMovements::writeCounter(const AccountMovement &m)
{
    try {
        deleteCounters(m.CREFNO);
        AccountMovement counter;
        // Drawn after the movement got its own key and expected to be higher: isCounter(),
        // countersOf() and deleteCounters() tell the two rows of a pair apart by that order.
        counter.CREFNO = core::NoAl(m_session, QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"));
        counter.KHREFNO = m.CREFNO;
        counter.HTARIH = m.HTARIH;
        counter.KODU = m.KHKODU;
        counter.KHKODU = m.KODU;
        // Accounts and side are mirrored: movement 100 on account X against Y, side "B", 250,
        // gives a counter row on Y against X, side "A", 250, with KHREFNO 100.
        counter.BA = m.BA == QLatin1String("B") ? QStringLiteral("A") : QStringLiteral("B");
        counter.TUTAR = m.TUTAR;
        counter.TUTARTL = m.TUTARTL;
        counter.DOVKOD = isBlank(m.DOVKOD) ? m_session.slot<core::Formats>().DovKod1 : m.DOVKOD;
        counter.ICINSI = m.ICINSI;
        counter.CEVRAK = m.CEVRAK;
        // The leading account code shows in the counter account where the transfer came from; it
        // can push a long description over the limit, and then the end is cut.
        counter.CACIKLAMA = QString(m.KODU.trimmed() + QLatin1Char(' ') + m.CACIKLAMA).left(CounterDescriptionLength);
        counter.CVADE = m.CVADE.isValid() ? m.CVADE : m.HTARIH;
        // The counter queries filter on this letter; under another one the row would not be found
        // again by the next save or delete.
        counter.KA = QStringLiteral("C");
        counter.OZELKOD = m.OZELKOD;
        counter.OZELKOD2 = m.OZELKOD2;
        counter.PRJNO = m.PRJNO;
        insertRow(counter);
        // Reads the row back within the transaction; load() answers with CREFNO 0 when it is not
        // there, and the throw then stops the save.
        if (load(counter.CREFNO).CREFNO == 0)
            throw platform::UserError(QStringLiteral("Karşı hareket kaydı yapılamadı"));
        return counter.CREFNO;
    } catch (const platform::DbError &e) {
        throw platform::UserError(QStringLiteral("Karşı hareket kaydında hata oluştu"), QStringLiteral("Hata"), e);
    }
}

void AccountMovements::writeEntry(AccountMovement &m, EntryRow row)
{
    // The key must exist before the pair is written, because the counter row stores it in KHREFNO.
    if (m.CREFNO <= 0)
        m.CREFNO = core::NoAl(m_session, QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"));
    // The pair first, so that the row is written once, with its link.
    if (m.isTransfer()) {
        m.KHREFNO = writeCounter(m);
    } else {
        // The movement may have been a transfer before this save, so its old counter row goes and
        // the link is reset.
        deleteCounters(m.CREFNO);
        m.KHREFNO = 0;
    }
    m.AKTAR2.clear();
    // The caller says whether the row exists; the key cannot tell, since a new movement may
    // already arrive with one.
    if (row == EntryRow::Stored)
        updateRow(m);
    else
        insertRow(m);
    // The delete does not depend on the former kind, because a movement that was cash until now
    // still has its line.
    if (m.isCash())
        writeCashLine(m);
    else
        treasury::KasaHarSil(m_session, QStringLiteral("C"), m.CREFNO);
}

void AccountMovements::checkErase(const AccountMovement &m)
{
    // The stored row decides over the caller's copy; the copy is used only when the row is already
    // gone.
    const AccountMovement stored = load(m.CREFNO);
    const AccountMovement &current = stored.CREFNO != 0 ? stored : m;
    if (current.KA != QLatin1String("C"))
        core::refuse(m_session, messages::OtherSourceOnErase);
    if (current.CFISNO > 0)
        core::refuse(m_session, messages::OtherSourceVoucher);
    if (current.isCounter())
        core::refuse(m_session, counterRowMessage());
    checkStored(m_session, current);
    // The counter rows are deleted along with the movement, so a closed period or a posting on one
    // of them blocks the whole delete.
    for (const AccountMovement &counter : countersOf(current.CREFNO))
        checkStored(m_session, counter);
}

// Kept apart from eraseEntry() for a caller that deletes the row itself. The log text is built
// from `m`, so a copy with unsaved edits would be logged with the edited values.
void AccountMovements::eraseEntryLinks(const AccountMovement &m)
{
    treasury::KasaHarSil(m_session, QStringLiteral("C"), m.CREFNO);
    deleteCounters(m.CREFNO);
    // The values as the movement's fields show them: "Tutar: 1.500,00".
    const core::TableDictionary carihar = core::TableDictionary::read(m_session.DBConn, QStringLiteral("CARIHAR"));
    const auto shown = [&](const char *column, const QVariant &value) {
        return core::displayedValue(m_session, carihar, QLatin1String(column), value);
    };
    core::LogBilgiYaz(m_session, QStringLiteral("CARIHAR"), QStringLiteral("D"),
                      QStringLiteral("OLDCREFNO=") + platform::fieldvalue::text(m.CREFNO, platform::FieldType::Float),
                      QString(),
                      QStringLiteral("Kodu: ") + shown("KODU", m.KODU) + QStringLiteral(",Tarih: ") + shown("HTARIH", m.HTARIH)
                          + QStringLiteral(",Tutar: ") + shown("TUTAR", m.TUTAR));
}

void AccountMovements::eraseEntry(const AccountMovement &m)
{
    eraseEntryLinks(m);
    // Throws when the row is already gone; the links are deleted and the log row is written by
    // then, so the caller has to roll its transaction back.
    deleteRow(m.CREFNO);
}

} // namespace vexa::accounts
