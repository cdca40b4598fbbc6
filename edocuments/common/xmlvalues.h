#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

/// The texts UBL-TR documents carry for the program's values, and the
/// files' bytes, Base64 and digest a transfer sends (docs/edocuments.md,
/// "Value forms"). Nothing here catches an error: a text that is no date,
/// a missing file reach the caller, whose per-document handling reports it.
namespace vexa::edocuments {

/// "yyyy-mm-dd".
QString XmlTarih(const QDate &date);
/// The date of a "yyyy-mm-dd" text (year from characters 1–4, month 6–7,
/// day 9–10) at midnight; UserError for a text that is no such date.
QDateTime XmlTarihOku(const QString &text);
/// The time of an "hh:mm" text (hour 1–2, minute 4–5), seconds zero;
/// UserError for a text that is no such time.
QTime XmlSaatOku(const QString &text);
/// The number with "." as its only separator: every "," becomes "." and,
/// while more than one "." is left, the first goes (1.234,5 gives 1234.5;
/// 12,5 gives 12.5; 1.234 stays).
QString XmlSayi(const QString &number);

/// The bytes in Base64 (standard alphabet, "=" padding) in lines of 76
/// characters separated by CR LF, no break after the last.
QByteArray Base64Cevir(const QByteArray &bytes);
/// The whole file, read; UserError naming the file when it cannot be read.
QByteArray DosyaByteOku(const QString &path);
/// Base64Cevir of the file's bytes.
QByteArray DosyaBase64(const QString &path);
/// The MD5 digest of the file's bytes as 32 upper-case hexadecimal digits.
QString DosyaMD5(const QString &path);
/// Writes `bytes` as the whole file `path`, replacing an older one only once
/// all of it is written; whether it was.
bool writeWholeFile(const QString &path, const QByteArray &bytes);

} // namespace vexa::edocuments
