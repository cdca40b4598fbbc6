#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}
namespace vexa::schema {
class SystemDefinition;
}

namespace vexa::ledger::statements {

/// The default templates of `kind` ("BL", "GL", "SM") with their footnotes,
/// written in one transaction when the firm has no template of that kind;
/// nothing otherwise. Reads them from the system-definition file beside the
/// program.
void MaliTabloVarsayilanOlustur(platform::Database &db, const QString &kind);
/// The same, read from `file`. Throws DbError; a failure leaves the firm
/// without any template of the kind.
void MaliTabloVarsayilanOlustur(platform::Database &db, schema::SystemDefinition &file, const QString &kind);

// Inside the caller's transaction, like the routines of templatestore.h.

/// Stores the balance-sheet footnote form in template `fisno`.
void BilancoDipnotOlustur(platform::Database &db, schema::SystemDefinition &file, double fisno);
/// Stores the income-statement footnote form in template `fisno`.
void GelirDipnotOlustur(platform::Database &db, schema::SystemDefinition &file, double fisno);

} // namespace vexa::ledger::statements
