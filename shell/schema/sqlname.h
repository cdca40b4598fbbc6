#pragma once

#include <QString>

namespace vexa::shell::sqlname {

/// A table or column name taken from a dictionary, as it may stand in a
/// statement: checked against the identifier pattern (letters, digits and _,
/// at most 63 characters) and quoted when it is a reserved word. Throws
/// UserError for any other text, so that no dictionary row can bring SQL of
/// its own into a statement.
QString checked(const QString &name);

} // namespace vexa::shell::sqlname
