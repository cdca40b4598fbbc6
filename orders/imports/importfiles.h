#pragma once

#include "framework/forms/liststatement.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class SqlCondition;
}

namespace vexa::orders {

/// The stock lines of the file `ithkodu` that share its expenses and that
/// its card lists as invoices: its own purchase lines ("Alış"), no package
/// components. Its placeholders are ITHKODU and ALIS.
platform::SqlCondition sharingLines(const QString &ithkodu);

/// The pages of the file card that list what hangs under the file.
enum class ImportFileDetail { Siparis, Fatura, Masraflar, OdemePlani };

/// The detail's statement for the file `ithkodu`: the purchase order lines
/// with their order's KEVRAKNO, the purchase lines, the expenses with the
/// charging account's name (XFIRMA), the payment plan, each dated in order.
framework::SqlStatement importFileDetailStatement(ImportFileDetail detail, const QString &ithkodu);
/// Its list design ("L_ITHMSIP" …).
QString importFileDetailDesign(ImportFileDetail detail);

/// The code a typed file code becomes (`dSetITHKODUChange`): a text
/// shorter than `width` that ends in "-" gets the next running number of
/// the files' codes appended (EvrakNoAl without a format: one more than
/// the largest all-digit tail after a first "-"), a lone "-" the bare
/// number; none for any other text, which stays as typed.
std::optional<QString> completedImportFileCode(core::Session &session, const QString &typed, int width);

/// Why the file `ithkodu` cannot be deleted: its order lines, stock lines,
/// expenses or payment plan rows, tested in that order; none when nothing
/// refers to it.
std::optional<QString> importFileDeleteRefusal(platform::Database &db, const QString &ithkodu);

/// `Tfithmasraf.TutarTlHesap`: an expense's amount in the local currency,
/// the amount times the rate for a foreign currency, the amount itself in
/// the local one.
double expenseAmountTl(const QString &dovkod, double tutar, double dovkur, const QString &localCurrency);

/// Whether the expenses of the file are distributed: one of its sharing
/// lines carries a share (the test of `Tfithmasraf.FaturaKontrol`).
bool expensesDistributed(platform::Database &db, const QString &ithkodu);

/// The lock of the file's expenses against their distribution, held until
/// the open transaction ends (Database::lockUntilTransactionEnds
/// "ITHMASRAF:" and the code as the database compares it): the
/// distribution's apply and cancel take it before they read, an expense's
/// save and deletion before their test, so that an expense saved while the
/// file is being distributed either waits and is counted, or is refused.
void lockFileExpenses(platform::Database &db, const QString &ithkodu);

/// Inside an expense's save or deletion: the file's expenses lock, then
/// messages::ExpensesDistributed (platform::UserError) while the file's
/// expenses are distributed.
void refuseExpenseOfDistributedFile(platform::Database &db, const QString &ithkodu);

/// The distributed expenses of the invoice `fisno`: Σ MASRAFNETTUTAR of
/// its lines, 0 for none.
double invoiceExpenseTotal(platform::Database &db, double fisno);

} // namespace vexa::orders
