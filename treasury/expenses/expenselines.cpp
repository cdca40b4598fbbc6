/*
 * Fills, checks and stores expense lines and job advances for the forms that edit them. New
 * records get their defaults first; the checks then run in a fixed order and leave by an exception
 * at the first failure. For a batch, checkExpenseBatch must come before storeExpenseBatch, which
 * does not repeat the checks but copies the header into each line and inserts them all in one
 * transaction.
 */
#include "treasury/expenses/expenselines.h"

#include "core/checks/codechecks.h"
#include "core/connection/connection.h"
#include "core/counters/generatednames.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/users/personnel.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "treasury/bank/bankcardlock.h"
#include "treasury/checks/treasurychecks.h"
#include "treasury/rowvalues.h"
#include "treasury/treasurymessages.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

// The payment methods as ODEMESEKLI holds them; the comparison is exact, so a different spelling
// counts as unknown.
const QString Cash = u"Nakit"_s;
const QString Card = u"Kredi Kartı"_s;
const QString Bank = u"Banka"_s;

/// Whether `table` has a row whose `column` is `value`; `condition` is a
/// further fixed condition of the statement.
bool stored(core::Session &session, const QString &table, const QString &column, const QString &value,
            const QString &condition = {})
{
    // Table, column and condition become part of the statement, so callers pass fixed names only;
    // the value is bound.
    const QString sql = u"SELECT COUNT(*) FROM "_s + table + u" WHERE "_s + column + u" = :V"_s
                        + (condition.isEmpty() ? QString() : u" AND "_s + condition);
    return session.DBConn.scalar(sql, {{u"V"_s, value}}).toLongLong() > 0;
}

// Returns only when the check passed, so callers can list their checks one after another without
// testing a result.
void refuseUnless(core::Session &session, bool passed, const QString &message)
{
    if (!passed)
        core::refuse(session, message);
}

bool local(core::Session &session, const platform::Dataset &row)
{
    return trimmedText(row, u"DOVKOD") == session.slot<core::Formats>().DovKod1;
}

void checkAmounts(core::Session &session, const platform::Dataset &row)
{
    // Exactly 1 passes and 0.99 is refused, for the amount and the local amount alike. A foreign
    // line therefore needs its local amount entered as well.
    refuseUnless(session, numberOf(row, u"TUTAR") >= 1 && numberOf(row, u"TUTARTL") >= 1, messages::EnterAmount);
    const QString currency = trimmedText(row, u"DOVKOD");
    refuseUnless(session, !currency.isEmpty() && stored(session, u"DOVIZ"_s, u"DOVKOD"_s, currency),
                 messages::EnterCurrency);
}

} // namespace

void checkExpenseLine(core::Session &session, const platform::Dataset &line, ExpenseEntry entry)
{
    const QString expense = trimmedText(line, u"MASKOD");
    refuseUnless(session, !expense.isEmpty() && stored(session, u"KASAMASRAF"_s, u"MASKOD"_s, expense),
                 messages::EnterExpenseCode);
    core::abortUnless(MasrafKoduKontrol(session, expense));
    checkAmounts(session, line);
    const QString method = trimmedText(line, u"ODEMESEKLI");
    // Banka is known for Batch and refused for Single.
    const bool known = method == Cash || method == Card || (entry == ExpenseEntry::Batch && method == Bank);
    refuseUnless(session, known, messages::EnterPaymentMethod);
    const QString account = trimmedText(line, u"KODU");
    const QString card = trimmedText(line, u"BKODU");
    if (method == Card)
        refuseUnless(session, !account.isEmpty() && !card.isEmpty() && !line.fieldByName(u"VTARIH"_s).isNull(),
                     messages::EnterCardDetails);
    // Runs for every payment method: a cash line may leave the card blank, but a card it does name
    // must exist.
    if (!card.isEmpty())
        refuseUnless(session, stored(session, u"BANKA"_s, u"BKODU"_s, card), messages::EnterBankCode);
    if (!account.isEmpty())
        refuseUnless(session, stored(session, u"KART"_s, u"KODU"_s, account), messages::EnterAccountCode);
    // OKOD keeps the codes of several fields, so FALAN narrows the search to this one.
    if (const QString special = trimmedText(line, u"MSOKOD1"); entry == ExpenseEntry::Batch && !special.isEmpty())
        refuseUnless(session, stored(session, u"OKOD"_s, u"OKOD"_s, special, u"FALAN = 'MSOKOD1'"_s),
                     messages::EnterSpecialCode);
    core::abortUnless(core::ProjeNoKontrol(session, numberOf(line, u"PRJNO")));
}

void expenseAmountChanged(core::Session &session, platform::Dataset &line)
{
    if (local(session, line))
        line.fieldByName(u"TUTARTL"_s).setValue(line.fieldByName(u"TUTAR"_s).value());
}

void stampExpenseAudit(core::Session &session, platform::Dataset &row, bool inserting)
{
    const QDateTime now = core::SunucuZamani(session);
    row.fieldByName(inserting ? u"RECINSUSER"_s : u"RECUPDUSER"_s).setValue(session.KullaniciKodu);
    row.fieldByName(inserting ? u"RECINSTAR"_s : u"RECUPDTAR"_s).setValue(now);
}

void newExpenseBatch(core::Session &session, platform::Dataset &batch)
{
    batch.fieldByName(u"FTARIH"_s).setValue(platform::civilDateTime(session.Bugun));
    batch.fieldByName(u"PKODU"_s).setValue(core::PersKoduAl(session));
    batch.fieldByName(u"MASONAYKOD"_s).setValue(u"Yeni Kayıt"_s);
}

void newExpenseLine(core::Session &session, const platform::Dataset &batch, platform::Dataset &line)
{
    // The date is copied once. A later change of the header's FTARIH does not move HTARIH, as the
    // store copies FTARIH alone.
    line.fieldByName(u"HTARIH"_s).setValue(batch.fieldByName(u"FTARIH"_s).value());
    line.fieldByName(u"DOVKOD"_s).setValue(session.slot<core::Formats>().DovKod1);
    line.fieldByName(u"ODEMESEKLI"_s).setValue(Cash);
}

void checkExpenseBatch(core::Session &session, const platform::Dataset &batch, platform::Dataset &lines)
{
    core::abortUnless(core::DonemKontrol(session, batch.fieldByName(u"FTARIH"_s).asDateTime()));
    // Lacking the right is no refusal in itself, hence the silent test; it only limits the batch
    // to the user's own personnel code.
    if (!core::IslemYetkisi(session, u"M_MASRAFYONET"_s, u"M_MASRAF_A1ONAY"_s, core::Notify::Silent))
        refuseUnless(session, trimmedText(batch, u"PKODU") == core::PersKoduAl(session).trimmed(), messages::OtherPersonnel);
    refuseUnless(session, !lines.isEmpty(), messages::NoLines);
    // The loop moves the cursor of lines, and a refusal leaves it on the line that failed.
    for (lines.first(); !lines.eof(); lines.next())
        checkExpenseLine(session, lines, ExpenseEntry::Batch);
}

void storeExpenseBatch(core::Session &session, platform::Dataset &batch, platform::MemoryDataset &lines, bool inserting)
{
    // Set on the header before the loop below copies it into the lines; a number already there is
    // kept.
    if (trimmedText(batch, u"TAKIPREFNO").isEmpty())
        batch.fieldByName(u"TAKIPREFNO"_s).setValue(core::ZamanliAdAl(session, u"MASRAFH"_s));
    platform::Transaction tx(session.DBConn);
    // The card codes are gathered first so that one call locks them all before the first insert.
    QStringList cards;
    for (lines.first(); !lines.eof(); lines.next())
        cards << trimmedText(lines, u"BKODU");
    lockBankCards(session.DBConn, cards);
    platform::Query insert(session.DBConn);
    core::InsertSQLAyarla(session, u"MASRAFH"_s, insert);
    // The table's columns; the lines may carry lookup fields beside them.
    platform::MemoryDataset columns;
    core::AlanlariOlustur(session, u"MASRAFH"_s, columns);
    for (lines.first(); !lines.eof(); lines.next()) {
        lines.edit();
        for (const char16_t *column : {u"PKODU", u"FTARIH", u"TAKIPREFNO", u"MASONAYKOD", u"ACIKLAMA"})
            lines.fieldByName(QString::fromUtf16(column)).setValue(batch.fieldByName(QString::fromUtf16(column)).value());
        // Repeated here because the form recalculates only when TUTAR changes. If 100 was entered
        // as foreign with a local amount of 3200 and the currency was then made local, TUTARTL
        // becomes 100.
        expenseAmountChanged(session, lines);
        // An instalment count of 0 becomes 1; 6 stays 6.
        if (lines.fieldByName(u"TAKSIT"_s).asInteger() < 1)
            lines.fieldByName(u"TAKSIT"_s).setValue(1);
        stampExpenseAudit(session, lines, inserting);
        lines.fieldByName(u"REFNO"_s).setValue(core::NoAl(session, u"MASRAFREFNO"_s, u"MASRAFH"_s, u"REFNO"_s));
        lines.post();
        // The same statement is bound anew for each line, so lines must have a field for each
        // column of the table.
        for (int i = 0; i < columns.fieldCount(); ++i)
            insert.bind(columns.field(i).name(), lines.fieldByName(columns.field(i).name()).value());
        insert.exec();
    }
    // A failure at the third of five lines leaves before this point, so the first two are not
    // stored either. Their values in memory stay changed, and another save gives them new keys.
    tx.commit();
}

void newJobAdvance(core::Session &session, platform::Dataset &advance)
{
    // The key is taken when the record is started, whereas a batch line gets its key only while it
    // is being stored.
    advance.fieldByName(u"REFNO"_s).setValue(core::NoAl(session, u"MAVANSREFNO"_s, u"MASRAFAVANS"_s, u"REFNO"_s));
    advance.fieldByName(u"TARIH"_s).setValue(platform::civilDateTime(session.Bugun));
    advance.fieldByName(u"DOVKOD"_s).setValue(session.slot<core::Formats>().DovKod1);
    advance.fieldByName(u"FISTURU"_s).setValue(u"Verilen Avans"_s);
}

void checkJobAdvance(core::Session &session, platform::Dataset &advance, bool inserting)
{
    checkAmounts(session, advance);
    stampExpenseAudit(session, advance, inserting);
}

} // namespace vexa::treasury
