/*
 * Collects independent text helpers for replacing, padding, list lookup, naming and number layout.
 * They keep no changing state and return new text, leaving their arguments untouched. Out-of-range
 * input mostly gives empty or unchanged text, not an error. Only ExcelSutunHarfi builds on another
 * helper here, columnLetters.
 */
#include "core/text/textroutines.h"

#include <algorithm>
#include <array>

namespace vexa::core {

QString StrDegistir(const QString &text, const QString &from, const QString &to)
{
    if (text.isEmpty() || from.isEmpty())
        return text;
    return QString(text).replace(from, to, Qt::CaseSensitive);
}

QStringList MemoDegistir(const QString &from, const QString &to, const QStringList &lines)
{
    if (from.isEmpty())
        return lines;
    // Chooses between two ways of replacing. Turning two blanks into one reduces four blanks to a
    // single one, since the search restarts after each step; a single pass would leave two.
    // Replacing "a" by "aa" would never finish that way, so it gets the single pass.
    const bool endless = to.contains(from);
    QStringList result;
    result.reserve(lines.size());
    for (QString line : lines) {
        if (endless) {
            line.replace(from, to, Qt::CaseSensitive);
        } else {
            // A replacement may join its neighbours into a new occurrence,
            // which is replaced in turn.
            for (qsizetype at = line.indexOf(from); at >= 0; at = line.indexOf(from))
                line.replace(at, from.size(), to);
        }
        result.append(line);
    }
    return result;
}

QString IkiYanaYasla(int width, const QString &left, const QString &right)
{
    const QString l = left.trimmed();
    const QString r = right.trimmed();
    // Width 10 with "AB" and "CDE" leaves 5 blanks. An exact fit leaves 0 and counts as failure,
    // so the two texts never touch.
    const qsizetype blanks = width - l.size() - r.size();
    if (blanks <= 0)
        return QString();
    return l + QString(blanks, u' ') + r;
}

QString KarakterTekrar(QChar c, int count)
{
    return count > 0 ? QString(count, c) : QString();
}

QString MetinDoldur(const QString &text, const QString &fill, int width, FillSide side, Overflow overflow)
{
    if (text.size() > width)
        return overflow == Overflow::Cut ? text.left(width) : text;
    // The shortfall counts copies of fill, not characters: "AB" to width 5 with "0" on the left
    // gives "000AB", but a two-character fill would add six characters.
    const QString padding = fill.repeated(width - text.size());
    return side == FillSide::Left ? padding + text : text + padding;
}

QString DosyaAdiTemizle(const QString &text)
{
    static const QString forbidden = QStringLiteral(":/\\?*|\"\t'");
    QString result = text;
    for (QChar &c : result) {
        // Each character is swapped for one blank, so length and positions stay the same.
        if (forbidden.contains(c))
            c = u' ';
    }
    return result;
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString TurkceBuyukHarf(const QString &text)
{
    // The i pairs first: a plain upper-casing would make "i" an "I".
    QString result = text;
    // toUpper follows no locale, so the dotted and dotless letters must be settled before it runs;
    // it then leaves "İ" alone.
    result.replace(u'ı', u'I').replace(u'i', u'İ');
    return result.toUpper();
}

bool ListedeVar(const QString &list, const QString &item)
{
    const auto asciiUpper = [](QString s) {
        for (QChar &c : s) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - u'a' + u'A');
        }
        return s;
    };
    const QString wanted = asciiUpper(item);
    // Empty elements are dropped, so an empty item is never found, even in "A;;B". Blanks around
    // an element are kept and count in the comparison.
    const QStringList elements = list.split(u';', Qt::SkipEmptyParts);
    return std::any_of(elements.begin(), elements.end(),
                       [&](const QString &element) { return asciiUpper(element) == wanted; });
}

int NoktaSay(const QString &text)
{
    return int(text.count(u'.'));
}

QString AyAdi(int month)
{
    static const std::array<QString, 12> names = {
        QStringLiteral("OCAK"), QStringLiteral("SUBAT"), QStringLiteral("MART"), QStringLiteral("NISAN"),
        QStringLiteral("MAYIS"), QStringLiteral("HAZIRAN"), QStringLiteral("TEMMUZ"), QStringLiteral("AGUSTOS"),
        QStringLiteral("EYLUL"), QStringLiteral("EKIM"), QStringLiteral("KASIM"), QStringLiteral("ARALIK"),
    };
    return month >= 1 && month <= 12 ? names[std::size_t(month - 1)] : QString();
}

QString KolonHarfi(int column)
{
    return column >= 1 && column <= 15 ? QString(QChar(u'A' + column - 1)) : QString();
}

QString columnLetters(int column)
{
    QString letters;
    // The letters have no zero digit, hence the column - 1 in both places. For 28, 27 % 26 is 1
    // and gives "B", then 27 / 26 is 1 and gives "A" in front: "AB".
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar(u'A' + (column - 1) % 26));
    return letters;
}

QString ExcelSutunHarfi(int n)
{
    // 702 is 26 * 26 + 26, the last column with two letters.
    return columnLetters(std::clamp(n, 1, 702));
}

QString VirgulNokta(const QString &text)
{
    return QString(text).replace(u',', u'.');
}

QString TelefonFormatla(const QString &number)
{
    QString digits = number.trimmed();
    digits.remove(u' ').remove(u'/').remove(u'\\').remove(u'-');
    if (digits.size() == 10)
        digits.prepend(u'0');
    // Counted after the separators are gone and the "0" is added; a refusal returns the number as
    // typed, separators included. "123 45 67" has 7 digits and becomes "---- 123 45 67".
    if (digits.size() < 7 || digits.size() > 11)
        return number;
    digits = QString(11 - digits.size(), u'-') + digits;
    return digits.mid(0, 4) + u' ' + digits.mid(4, 3) + u' ' + digits.mid(7, 2) + u' ' + digits.mid(9, 2);
}

} // namespace vexa::core
