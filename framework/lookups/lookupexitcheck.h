#pragma once

#include "framework/lookups/lookupexitrules.h"
#include "framework/lookups/lookupsettings.h"

#include <QString>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// What the exit check of a lookup edit came to.
enum class LookupExit {
    /// A blank lookup table, no record or an empty value: nothing ran.
    Unchecked,
    Exists,
    /// Missing, and the user wanted no new record: the value stays.
    Kept,
    /// Missing, and the record lacks what a new record needs: the user was
    /// told; the edit takes the focus back.
    Incomplete,
    /// Missing: the table's definition form was asked for (TanimFormuAc).
    Opened,
};

/// The code check of a lookup edit when the user leaves it, without the
/// edit: is `value` (the field's text) a code of the lookup table?
///
/// The table's owner may say where the code lives (LookupExitRules: the
/// table T, the key and the rows S counted, with or without the filter);
/// else T and S are the lookup table. The rows of S whose key is the value
/// and that meet the filter (XlFilter, read by core::designFilter on T's
/// columns with its placeholders from `record`, and the bound condition)
/// are counted, as core::designScalar runs a statement: read-only and
/// time-limited. A table the dictionary knows must name a dictionary column
/// as its key, and a value its type cannot hold is missing; any other table
/// (a view) and key must be plain identifiers.
///
/// A missing code asks the value, two line breaks and " Kod bulunamadı.
/// Yeni Kayıt?" ("Uyarı", yes/no). On Yes, T's registered defaults give the
/// definition form's default text (else the value) or the warning that
/// names what the record lacks (shown, nothing opens); the form of T opens
/// through TanimFormuAc with the filter's condition, the default text's
/// ";"-separated parts as its default values (the code first, as the
/// openers take them), no extra value and `sender`.
///
/// Errors (a refused filter, one naming a field the record lacks, the
/// server's, the time limit's) are thrown to the caller's error boundary.
LookupExit lookupExitCheck(core::Session &session, const LookupSettings &settings, const platform::Dataset *record,
                           const QString &value, QObject *sender);

/// The defaults of a table whose new record lives under a value of the
/// edit's record (a district under the record's city, an address under its
/// account): the code, ";" and the record's `field`; `missing` when that
/// field is blank.
LookupExitRules::Defaults codeWithRecordField(const QString &field, const QString &missing);

} // namespace vexa::framework
