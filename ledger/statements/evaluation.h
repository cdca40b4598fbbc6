#pragma once

#include "ledger/statements/templatestore.h"

#include <QList>

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::ledger::statements {

class AccountAmounts;

/// The fields of a statement's result rows: ACIKLAMA, RAPORKODU, SIRA,
/// ISLEMTURU, RAPGOSTER, ALT, BAKIYE, D1–D3 and O1–O3 ("Önceki Dönem").
void MaliTabloSonucAlanlari(platform::MemoryDataset &result);

/// The amount column (1 to 3) a row's GOSTERIM names; 0 for none.
int MaliTabloSutunu(const QString &gosterim);

/// The amounts of the rows of one side of a template, in ascending SIRA,
/// one for each row (0 for none), the "Hesap" rows' taken from `amounts`:
/// the account rows, then the groups in SIRA order, the running subtotals
/// over the leaf rows above them from the side's first row, the grand
/// totals over every leaf row, and last the formulas over the amounts so
/// far. A row of a type that needs a signed balance without a character
/// that gives one, and a formula that cannot be evaluated, throw a
/// UserError naming the row.
QList<double> MaliTabloTutarlari(const QList<TemplateRow> &side, AccountAmounts &amounts);

/// Appends one result row to `result` (open, of MaliTabloSonucAlanlari)
/// for each row of `side` (in ascending SIRA), its amount in BAKIYE and in
/// the column its GOSTERIM names, a zero amount left empty; RAPGOSTER 1
/// for the rows whose report code has at most `level` dots, ALT "X" for
/// the leaves. Nothing is appended when a row fails.
void MaliTabloHesapla(const QList<TemplateRow> &side, platform::MemoryDataset &result, int level,
                      AccountAmounts &amounts);

} // namespace vexa::ledger::statements
