#pragma once

#include <QString>

namespace vexa::treasury {

/// The display text of a cheque or note state code ("51" … "69"): padded
/// with blanks to 19 characters, but for "68" and "69", whose 13 characters
/// stand as they are; empty text for any other code.
QString CekDurumAdi(const QString &code);

/// The same mapping as an SQL expression of `column` (a name, optionally
/// qualified: "C.ISLEMTUR") for a list query, texts without their padding,
/// "---" for any other code, named `alias`. Names that are not identifiers
/// throw DbError.
QString CekDurumSql(const QString &column, const QString &alias);

/// A sub-query giving `column` of the latest movement (highest EHREFNO) in
/// CEKH of the cheque whose EREFNO the outer table `alias` holds. Names that
/// are not identifiers throw DbError.
QString CekSonHareketSql(const QString &column, const QString &alias);
/// The same over the note movements SENH.
QString SenetSonHareketSql(const QString &column, const QString &alias);

} // namespace vexa::treasury
