#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {

/// Where MetinDoldur puts the fill.
enum class FillSide { Right, Left };
/// Whether MetinDoldur cuts a text longer than the width.
enum class Overflow { Keep, Cut };

/// Every occurrence of `from` replaced by `to`, left to right, case-sensitive;
/// `text` unchanged when it or `from` is empty.
QString StrDegistir(const QString &text, const QString &from, const QString &to);

/// In every line the first occurrence of `from` replaced by `to` again and
/// again until the line no longer contains it; when `to` itself contains
/// `from` (which would never end), each occurrence present is replaced once,
/// left to right. Lines unchanged when `from` is empty.
QStringList MemoDegistir(const QString &from, const QString &to, const QStringList &lines);

/// Trimmed `left`, blanks and trimmed `right`, exactly `width` characters;
/// empty when the two trimmed texts leave no blank between them.
QString IkiYanaYasla(int width, const QString &left, const QString &right);

/// `c` repeated `count` times (empty for 0 or less).
QString KarakterTekrar(QChar c, int count);

/// `text` brought towards `width`: a text short by k characters gets `fill`
/// (whole, even of several characters) k times on `side`; a longer one is cut
/// to `width` only with Overflow::Cut.
QString MetinDoldur(const QString &text, const QString &fill, int width, FillSide side, Overflow overflow);

/// `text` with every character that a file name cannot hold (: / \ ? * |
/// double quote, tab and ') replaced by a blank.
QString DosyaAdiTemizle(const QString &text);

/// Whether `text` holds a control character (NUL, a line break, a tab,
/// an escape, DEL …): no name the program gives a file, a folder or a
/// crontab line may hold one.
bool hasControlCharacter(const QString &text);

/// Upper case with the Turkish i pairs: "ı" becomes "I", "i" becomes "İ".
QString TurkceBuyukHarf(const QString &text);

/// Whether a non-empty element of the ";"-separated `list` equals `item`,
/// with only the letters a to z folded to upper case.
bool ListedeVar(const QString &list, const QString &item);

/// The number of "." in `text`: the level of an account code.
int NoktaSay(const QString &text);

/// "OCAK" ... "ARALIK" for 1 ... 12, without Turkish letters; empty otherwise.
QString AyAdi(int month);

/// The spreadsheet column "A" ... "O" for 1 ... 15; empty otherwise.
QString KolonHarfi(int column);

/// The letters of spreadsheet column `column` (1-based) as cell addresses
/// spell them: 1 "A", 27 "AA", 16384 "XFD"; empty below 1.
QString columnLetters(int column);

/// The same, kept to two letters: below 1 "A", above 702 "ZZ".
QString ExcelSutunHarfi(int n);

/// Every "," replaced by ".".
QString VirgulNokta(const QString &text);

/// A telephone number as "0532 123 45 67": blanks, "/", "\" and "-" are
/// removed, a 10-digit number gets its leading "0", and a number of 7 to 11
/// characters is filled on the left with "-" to 11 and grouped 4-3-2-2. Any
/// other number comes back unchanged.
QString TelefonFormatla(const QString &number);

} // namespace vexa::core
