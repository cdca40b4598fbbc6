/*
 * Cuts one printable line out of a longer text, by position, by width with whole words, or by the
 * carriage returns in it. The functions keep no state, so a design asks for each line separately
 * and the text is cut anew each time.
 */
#include "printing/engine/textslices.h"

#include <QList>

namespace vexa::printing {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

} // namespace

QString substrPiece(const QString &text, int start, int count)
{
    // The check on `count` matters because mid() takes -1 as "up to the end".
    if (start < 1 || count < 1 || start > text.size())
        return QString();
    return text.mid(start - 1, count);
}

QString wrappedLine(const QString &text, int line, int width)
{
    if (line < 1 || line > 5 || width < 1)
        return QString();
    // A sixth slice holds what follows the fifth, so that a word cut at the
    // end of the fifth line still moves on (and out of sight).
    QList<QString> slices;
    for (int j = 0; j < 6; ++j)
        slices << text.mid(j * width, width);
    for (int j = 0; j < 5; ++j) {
        QString &here = slices[j];
        const QString &next = slices[j + 1];
        const qsizetype lastBlank = here.lastIndexOf(QLatin1Char(' '));
        // A word is split only where both sides of the cut are non-blank. Without a blank in the
        // slice there is nowhere to break, and the cut stays.
        if (!here.isEmpty() && !next.isEmpty() && !isBlank(here.back()) && !isBlank(next.front()) && lastBlank >= 0) {
            // With width 5, "ab cdefg" is cut into "ab cd" and "efg"; " cd" moves on, giving "ab"
            // and "cdefg" once the leading blank is dropped.
            slices[j + 1] = here.mid(lastBlank) + next;
            here.truncate(lastBlank);
        }
        if (j + 1 == line) {
            qsizetype lead = 0;
            while (lead < here.size() && isBlank(here.at(lead)))
                ++lead;
            return here.mid(lead);
        }
    }
    return QString();
}

QString writtenLine(const QString &text, int line, int width)
{
    QString rest = text;
    for (int i = 1; i < line; ++i) {
        const qsizetype cr = rest.indexOf(QLatin1Char('\r'));
        rest = cr < 0 ? QString() : rest.mid(cr + 1);
    }
    const qsizetype cr = rest.indexOf(QLatin1Char('\r'));
    if (cr >= 0)
        rest.truncate(cr + 1);
    // left() returns the whole text for a negative width, hence the test.
    return width < 0 ? QString() : rest.left(width);
}

} // namespace vexa::printing
