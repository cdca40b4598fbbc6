#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::treasury {

// The expense lines (MASRAFH) as the batch entry and the single-line
// editor keep them, and the job advances (MASRAFAVANS). Each refusal tells
// its message and throws the silent platform::Abort.

/// Which form checks a line: the batch entry takes payment by bank and
/// checks the special code; the single-line editor refuses "Banka".
enum class ExpenseEntry { Batch, Single };

/// A line's own checks, in order: its expense code (exists, lowest level),
/// both amounts at least 1, its currency, its payment method, a card
/// payment's account, card and due date, the card, the account, (batch
/// only) the special code, the project.
void checkExpenseLine(core::Session &session, const platform::Dataset &line, ExpenseEntry entry);

/// A local-currency amount is its own local amount.
void expenseAmountChanged(core::Session &session, platform::Dataset &line);

/// The insert's (`inserting`) or the update's audit columns: the user and
/// the server's time.
void stampExpenseAudit(core::Session &session, platform::Dataset &row, bool inserting);

/// A new batch: the working date, the user's personnel code, "Yeni Kayıt".
void newExpenseBatch(core::Session &session, platform::Dataset &batch);
/// A new line of `batch`: its date, the local currency, paid "Nakit".
void newExpenseLine(core::Session &session, const platform::Dataset &batch, platform::Dataset &line);

/// The batch's checks before its save, in order: the period of its date;
/// its person the user's own unless he may enter for others
/// (M_MASRAF_A1ONAY of M_MASRAFYONET); at least one line; every line's
/// checks, first to last.
void checkExpenseBatch(core::Session &session, const platform::Dataset &batch, platform::Dataset &lines);

/// Stores every line of the checked batch into MASRAFH in one transaction,
/// each with a key from "MASRAFREFNO" and the batch's person, date, tracking
/// number (given one of "MASRAFH" when blank), status and description; a
/// local line's local amount is its amount, instalments are at least 1, the
/// audit columns are the insert's when `inserting`. On a failure nothing
/// stays (the error passes to the caller).
void storeExpenseBatch(core::Session &session, platform::Dataset &batch, platform::MemoryDataset &lines, bool inserting);

/// A new job advance: its key from "MAVANSREFNO", the working date, the
/// local currency, "Verilen Avans".
void newJobAdvance(core::Session &session, platform::Dataset &advance);
/// The advance's save: both amounts at least 1, its currency; then the
/// audit columns.
void checkJobAdvance(core::Session &session, platform::Dataset &advance, bool inserting);

} // namespace vexa::treasury
