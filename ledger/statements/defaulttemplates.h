#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger::statements {

/// The default templates of `kind` ("BL", "GL", "SM") with their footnotes,
/// written in one transaction when the firm has no template of that kind;
/// nothing otherwise.
void MaliTabloVarsayilanOlustur(platform::Database &db, const QString &kind);

} // namespace vexa::ledger::statements
