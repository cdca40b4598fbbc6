/*
 * Parses rich text into paragraphs of formatted runs, and reduces it to plain text. The reader
 * goes through the input once, keeping a stack of groups: an opening brace copies the current
 * state, a closing brace drops the copy. Each character ends up in put(), where the group's
 * destination decides whether it is body text, part of a font or colour table, or ignored. The
 * tables have to precede the text that uses them, because fonts and colours are looked up as the
 * text is read. Input without the rich text signature is split into unformatted lines.
 */
#include "printing/text/rtfreader.h"

#include "framework/filter/cp1254.h"

#include <QHash>
#include <QSet>

namespace vexa::printing {

namespace {

// Groups whose content is not body text. A word counts here only when it opens its group.
const QSet<QString> HiddenDestinations = {
    QStringLiteral("stylesheet"), QStringLiteral("info"),     QStringLiteral("pict"),      QStringLiteral("header"),
    QStringLiteral("footer"),     QStringLiteral("headerl"),  QStringLiteral("headerr"),   QStringLiteral("footerl"),
    QStringLiteral("footerr"),    QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
    QStringLiteral("rsidtbl"),    QStringLiteral("generator"), QStringLiteral("themedata"), QStringLiteral("latentstyles"),
    QStringLiteral("datastore"),  QStringLiteral("xmlnstbl"), QStringLiteral("object"),
};

const QHash<QString, QChar> SymbolWords = {
    {QStringLiteral("emdash"), QChar(0x2014)},    {QStringLiteral("endash"), QChar(0x2013)},
    {QStringLiteral("bullet"), QChar(0x2022)},    {QStringLiteral("lquote"), QChar(0x2018)},
    {QStringLiteral("rquote"), QChar(0x2019)},    {QStringLiteral("ldblquote"), QChar(0x201C)},
    {QStringLiteral("rdblquote"), QChar(0x201D)},
};

enum class Destination { Text, FontTable, ColorTable, Hidden };

// An entry of the font table; the charset stays -1 until the table names one.
struct Font
{
    QString name;
    int charset = -1;
};

/// What a group keeps and restores at its end.
struct Group
{
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    /// -1: the default font.
    int font = -1;
    RtfCharFormat format;
    RtfAlignment alignment = RtfAlignment::Left;
};

// Good for a single read, since the position, tables and stack are not reset.
class Reader
{
public:
    explicit Reader(const QString &rtf) : m_in(rtf) {}

    RtfText read()
    {
        m_text.append(RtfParagraph());
        m_groups.append(Group());
        while (m_pos < m_in.size()) {
            const QChar c = m_in[m_pos++];
            if (c == QLatin1Char('{')) {
                // The copy makes the inner group inherit font, style, alignment and destination,
                // so groups nested in a hidden one stay hidden.
                m_groups.append(m_groups.last());
                // Holds just for the next token: any character, control word or closing brace
                // clears it.
                m_groupStart = true;
                continue;
            }
            if (c == QLatin1Char('}')) {
                endGroup();
                m_groupStart = false;
                continue;
            }
            if (c == QLatin1Char('\\')) {
                controlSymbol();
                m_groupStart = false;
                continue;
            }
            m_groupStart = false;
            // Raw line breaks only wrap the source; they are neither text nor counted as fallback
            // characters.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                continue;
            if (m_skip > 0) {
                --m_skip;
                continue;
            }
            put(c);
        }
        // A closing \par has already started another paragraph. If nothing followed, that one is
        // removed: "a\par" gives one paragraph, while "a\par\par" gives two, the second blank.
        if (m_text.size() > 1 && m_text.last().runs.isEmpty() && m_closedParagraph)
            m_text.removeLast();
        return m_text;
    }

private:
    Group &group() { return m_groups.last(); }

    void endGroup()
    {
        // The base group is kept even when closing braces are surplus, so group() always has an
        // element to return.
        if (m_groups.size() <= 1)
            return;
        // A font's name ends at its ';'; what is left at a group's end is no name.
        if (m_groups.takeLast().destination == Destination::FontTable)
            m_fontName.clear();
    }

    void put(QChar c)
    {
        switch (group().destination) {
        case Destination::Text:
            append(c);
            break;
        case Destination::FontTable:
            if (c == QLatin1Char(';')) {
                m_fonts[m_fontNumber].name = m_fontName.trimmed();
                m_fontName.clear();
            } else {
                m_fontName += c;
            }
            break;
        case Destination::ColorTable:
            if (c == QLatin1Char(';')) {
                // An entry without components is the automatic colour, -1. The table
                // ";\red255\green0\blue0;" therefore gives -1 at index 0 and 0xFF0000 at index 1.
                m_colors.append(m_colorSet ? m_color : -1);
                m_color = 0;
                m_colorSet = false;
            }
            break;
        case Destination::Hidden:
            break;
        }
    }

    void append(QChar c)
    {
        const Group &g = group();
        RtfCharFormat format = g.format;
        // The font number is resolved for each character; a number absent from the table gives an
        // empty name.
        const auto font = m_fonts.constFind(g.font < 0 ? m_defaultFont : g.font);
        format.font = font == m_fonts.constEnd() ? QString() : font->name;
        RtfParagraph &paragraph = m_text.last();
        paragraph.alignment = g.alignment;
        // Neighbouring characters of equal format share a run, even across group borders.
        if (paragraph.runs.isEmpty() || paragraph.runs.last().format != format)
            paragraph.runs.append(RtfRun{QString(), format});
        paragraph.runs.last().text += c;
        m_closedParagraph = false;
    }

    void endParagraph()
    {
        if (group().destination != Destination::Text)
            return;
        m_text.last().alignment = group().alignment;
        // The new paragraph starts with the current alignment, which holds on until \pard or
        // another alignment word.
        m_text.append(RtfParagraph{group().alignment, {}});
        m_closedParagraph = true;
    }

    void putByte(uchar b)
    {
        // An escaped byte counts as one fallback character, just as a plain one does.
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        const Group &g = group();
        const auto font = m_fonts.constFind(g.font < 0 ? m_defaultFont : g.font);
        // Windows-1254 applies unless another code page was declared, and a font with the Turkish
        // charset overrides that declaration. Byte 0xFE is "ş" in Windows-1254 but "þ" in Latin-1.
        const bool turkish = (font != m_fonts.constEnd() && font->charset == RtfTurkishCharset) || !m_latin1;
        const QByteArray byte(1, char(b));
        const QString text = turkish ? framework::fromCp1254(byte) : QString::fromLatin1(byte);
        put(text.at(0));
    }

    // Entered with the position just after the backslash. A non-letter is a complete symbol;
    // letters begin a word with an optional signed number.
    void controlSymbol()
    {
        if (m_pos >= m_in.size())
            return;
        const QChar c = m_in[m_pos];
        if (!c.isLetter()) {
            ++m_pos;
            if (c == QLatin1Char('\'')) {
                bool ok = false;
                const int b = m_in.mid(m_pos, 2).toInt(&ok, 16);
                // May step past the end of a cut-off input; the loops compare with the size, so
                // reading simply stops.
                m_pos += 2;
                if (ok)
                    putByte(uchar(b));
            } else if (c == QLatin1Char('*')) {
                // Marks an optional destination, which is hidden whatever word follows.
                group().destination = Destination::Hidden;
            } else if (c == QLatin1Char('~')) {
                put(QChar(0x00A0));
            } else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
                put(c);
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                endParagraph();
            }
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && m_in[m_pos].isLetter())
            ++m_pos;
        const QString word = m_in.mid(start, m_pos - start);
        const qsizetype numberStart = m_pos;
        if (m_pos < m_in.size() && m_in[m_pos] == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_in.size() && m_in[m_pos].isDigit())
            ++m_pos;
        const bool hasNumber = m_pos > numberStart;
        const int number = hasNumber ? m_in.mid(numberStart, m_pos - numberStart).toInt() : 0;
        // One space only ends the word and is not text: "\fs24  a" sets size 24 and yields " a".
        if (m_pos < m_in.size() && m_in[m_pos] == QLatin1Char(' '))
            ++m_pos;
        controlWord(word, hasNumber, number);
    }

    void controlWord(const QString &word, bool hasNumber, int number)
    {
        Group &g = group();
        // A style word without a number turns the style on, with 0 off.
        const bool on = !hasNumber || number != 0;
        // The table and hidden words are tested only at a group's start; further in they fall
        // through without effect.
        if (m_groupStart && word == QLatin1String("fonttbl")) {
            g.destination = Destination::FontTable;
        } else if (m_groupStart && word == QLatin1String("colortbl")) {
            g.destination = Destination::ColorTable;
        } else if (m_groupStart && HiddenDestinations.contains(word)) {
            g.destination = Destination::Hidden;
        } else if (word == QLatin1String("par")) {
            endParagraph();
        } else if (word == QLatin1String("line")) {
            put(QChar::LineSeparator);
        } else if (word == QLatin1String("tab")) {
            put(QLatin1Char('\t'));
        } else if (const auto symbol = SymbolWords.constFind(word); symbol != SymbolWords.constEnd()) {
            put(*symbol);
        } else if (word == QLatin1String("ansicpg")) {
            // Any number but 1254 switches unmarked bytes to Latin-1.
            m_latin1 = number != 1254;
        } else if (word == QLatin1String("deff")) {
            m_defaultFont = number;
        } else if (word == QLatin1String("uc")) {
            g.unicodeSkip = number;
        } else if (word == QLatin1String("u") && hasNumber) {
            // Codes above 32767 are written as negative 16-bit numbers: -1279 + 65536 = 64257.
            put(QChar(char16_t(number < 0 ? number + 65536 : number)));
            m_skip = g.unicodeSkip;
        } else if (word == QLatin1String("f")) {
            // Inside the font table the number selects the entry being filled; elsewhere it
            // chooses the font of the text.
            if (g.destination == Destination::FontTable)
                m_fontNumber = number;
            else
                g.font = number;
        } else if (word == QLatin1String("fcharset")) {
            if (g.destination == Destination::FontTable)
                m_fonts[m_fontNumber].charset = number;
        } else if (word == QLatin1String("red") || word == QLatin1String("green") || word == QLatin1String("blue")) {
            const int shift = word == QLatin1String("red") ? 16 : word == QLatin1String("green") ? 8 : 0;
            // Components are merged as they arrive, relying on the colour being zeroed after each
            // ';'. Green 128 and blue 255 give 32768 + 255 = 33023, or 0x0080FF.
            m_color |= (number & 0xFF) << shift;
            // Tells an explicit black, whose value is also 0, from an entry without components.
            m_colorSet = true;
        } else if (word == QLatin1String("fs")) {
            g.format.halfPoints = number;
        } else if (word == QLatin1String("b")) {
            g.format.bold = on;
        } else if (word == QLatin1String("i")) {
            g.format.italic = on;
        } else if (word == QLatin1String("ul")) {
            g.format.underline = on;
        } else if (word == QLatin1String("ulnone")) {
            g.format.underline = false;
        } else if (word == QLatin1String("cf")) {
            // An index outside the table means no colour.
            g.format.color = number >= 0 && number < m_colors.size() ? m_colors.at(number) : -1;
        } else if (word == QLatin1String("plain")) {
            // Resets the characters only; the alignment is left to \pard.
            g.format = RtfCharFormat();
            g.font = -1;
        } else if (word == QLatin1String("pard")) {
            g.alignment = RtfAlignment::Left;
        } else if (word == QLatin1String("ql")) {
            g.alignment = RtfAlignment::Left;
        } else if (word == QLatin1String("qc")) {
            g.alignment = RtfAlignment::Center;
        } else if (word == QLatin1String("qr")) {
            g.alignment = RtfAlignment::Right;
        } else if (word == QLatin1String("qj")) {
            g.alignment = RtfAlignment::Justify;
        }
    }

    const QString m_in;
    qsizetype m_pos = 0;
    // The last element is the current group, the first the base that outlives all others.
    QList<Group> m_groups;
    bool m_groupStart = false;
    bool m_latin1 = false;
    int m_skip = 0;
    QHash<int, Font> m_fonts;
    int m_fontNumber = 0;
    int m_defaultFont = 0;
    QString m_fontName;
    QList<int> m_colors;
    int m_color = 0;
    bool m_colorSet = false;
    // True from a paragraph's end until the next character of body text.
    bool m_closedParagraph = false;
    RtfText m_text;
};

} // namespace

bool isRtf(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

RtfText readRtf(const QString &rtf)
{
    // Leading blanks are tolerated by the test, so stored text may begin with a line break.
    if (isRtf(rtf))
        return Reader(rtf).read();
    RtfText text;
    for (const QString &line : rtf.split(QLatin1Char('\n'))) {
        QString plain = line;
        if (plain.endsWith(QLatin1Char('\r')))
            plain.chop(1);
        // An empty line becomes a paragraph without runs, so "a\r\n\r\nb" keeps its blank line as
        // the second of three.
        text.append(RtfParagraph{RtfAlignment::Left, plain.isEmpty() ? QList<RtfRun>() : QList<RtfRun>{{plain, {}}}});
    }
    return text;
}

QString rtfToPlainText(const QString &rtf)
{
    if (!isRtf(rtf))
        return rtf;
    QStringList lines;
    for (const RtfParagraph &paragraph : readRtf(rtf)) {
        QString line;
        for (const RtfRun &run : paragraph.runs)
            line += run.text;
        // A line break inside a paragraph becomes the same CR LF that separates paragraphs, so the
        // two look alike in the result.
        lines << line.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    }
    // Blank paragraphs at the end vanish too: "a" followed by two empty ones joins to "a\r\n\r\n"
    // and is cut back to "a".
    QString text = lines.join(QLatin1String("\r\n"));
    // The closing paragraph mark of the last paragraph ends no line.
    while (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

} // namespace vexa::printing
