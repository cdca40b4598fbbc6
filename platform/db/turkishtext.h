#pragma once

#include <QString>
#include <string_view>

namespace vexa::platform {

/// Turkish letter case and order, as the firm database's collation applies
/// them: "I"/"ı" and "İ"/"i" are the two pairs of dotless and dotted i.
/// The order is ICU's Turkish order of the lower-cased texts, the order that
/// PostgreSQL gives a CITEXT column in a tr-TR database, so both backends sort
/// alike and agree on which texts are equal.
namespace turkish {

QString toUpper(const QString &text);
QString toLower(const QString &text);

/// One code point folded for matching without regard to case: the Turkish
/// pairs, otherwise Unicode's simple lower case.
char32_t fold(char32_t c);

/// A text as the firm database compares it, for matching in the program
/// what a statement matched there: two texts compare equal in the database
/// exactly when their keys are equal (lower case by the Turkish rules,
/// trailing blanks dropped as every bound text's are). Qt's own case
/// folding pairs "i" with "I", which the database does not.
QString comparisonKey(const QString &text);

/// Case-insensitive comparison in Turkish alphabetical order (<0, 0, >0);
/// 0 exactly when both texts lower-case to the same text.
int compare(const QString &a, const QString &b);

/// The same order on UTF-8 text without building strings: a weight table
/// covers the Turkish alphabet, the common accented Latin letters, digits,
/// blanks and ASCII punctuation; a text with any other character is compared
/// by compare().
int compareUtf8(std::string_view a, std::string_view b);

} // namespace turkish
} // namespace vexa::platform
