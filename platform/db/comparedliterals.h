#pragma once

#include <QString>

namespace vexa::platform {

/// `sql` with the trailing blanks dropped from every text literal that a
/// comparison takes whole: an operand of =, <>, !=, <, >, <=, >=, LIKE or
/// BETWEEN, an item of an IN list, a simple CASE's WHEN value. A bound text
/// loses them too (SqlDialect::toDriver), so `KODU = 'abc  '` and
/// `KODU IN ('abc  ')` find the stored "abc" as `KODU = :KODU` does. A literal
/// inside an expression (`'a ' || X`, a function's argument), a value
/// assigned or inserted, a quoted name and a comment are left as written.
QString withComparedLiteralsTrimmed(const QString &sql);

} // namespace vexa::platform
