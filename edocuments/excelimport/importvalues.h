#pragma once

#include "core/dictionary/tabledictionary.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vexa::edocuments {

/// The value a pasted cell writes into its column, by the column's type
/// letter (YSAHA.TIP): "F" a Turkish number ("1.234,5"), "I" a whole
/// number, "D" a Turkish date ("05.03.2024", a time may follow), "C" and
/// "V" the text cut to the column's length (a telephone column's text
/// then regrouped, TelefonFormatla), any other letter the text as it is. A
/// blank cell of a number or date column writes NULL. None for a text
/// that does not read as the column's number or date: it stands for no
/// value, so nothing is written in its place.
std::optional<QVariant> importedValue(const core::TableDictionary::Column &column, const QString &text);

/// What a cell of a column of `tip` must be, as a refusal names it
/// ("tarih", "sayı", "tam sayı").
QString expectedValue(QChar tip);

} // namespace vexa::edocuments
