#pragma once

#include "ledger/books/balancetext.h"

#include <QList>
#include <QString>

#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

struct CodeTree;

/// One row of a code's year summary: "Açılış", a month, "Kapanış" or
/// "TOPLAM", its debit and credit in the local currency and its balance;
/// every row but "TOPLAM" also carries the balance so far.
struct CodeSummaryRow
{
    QString AYLAR{};
    double BORC = 0;
    double ALACAK = 0;
    double BAKIYE = 0;
    QString BA1{};
    std::optional<double> KBAKIYE{};
    QString BA2{};
};

/// The year summary of `code` of `tree` (an account or a cost centre):
/// "Açılış" (the opening vouchers, type "51"), "OCAK" … "ARALIK" (every
/// other type but the closing "69"), "Kapanış" ("69") and "TOPLAM". A main
/// or intermediate code sums its whole subtree without the special
/// vouchers ("55"), a lowest-level code its own lines with them. A code
/// not in the tree has rows of 0.
QList<CodeSummaryRow> codeSummary(platform::Database &db, const CodeTree &tree, const QString &code, int year);

} // namespace vexa::ledger
