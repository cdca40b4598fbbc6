#include "printing/text/rtfreader.h"

#include "framework/filter/cp1254.h"

#include <QList>
#include <QSet>

namespace vexa::printing {

namespace {

const QSet<QString> HiddenDestinations = {
    QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"), QStringLiteral("info"),
    QStringLiteral("pict"),    QStringLiteral("header"),   QStringLiteral("footer"),     QStringLiteral("headerl"),
    QStringLiteral("headerr"), QStringLiteral("footerl"),  QStringLiteral("footerr"),    QStringLiteral("listtable"),
    QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"), QStringLiteral("generator"), QStringLiteral("themedata"),
    QStringLiteral("latentstyles"), QStringLiteral("datastore"), QStringLiteral("xmlnstbl"), QStringLiteral("object"),
};

struct Group
{
    bool hidden = false;
    int unicodeSkip = 1;
};

class Reader
{
public:
    explicit Reader(const QString &rtf) : m_in(rtf) {}

    QString read()
    {
        m_groups.append(Group());
        while (m_pos < m_in.size()) {
            const QChar c = m_in[m_pos++];
            if (c == QLatin1Char('{')) {
                m_groups.append(m_groups.last());
                m_groupStart = true;
                continue;
            }
            if (c == QLatin1Char('}')) {
                if (m_groups.size() > 1)
                    m_groups.removeLast();
                m_groupStart = false;
                continue;
            }
            if (c == QLatin1Char('\\')) {
                controlSymbol();
                m_groupStart = false;
                continue;
            }
            m_groupStart = false;
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                continue;
            if (m_skip > 0) {
                --m_skip;
                continue;
            }
            put(c);
        }
        flushBytes();
        return m_out;
    }

private:
    bool hidden() const { return m_groups.last().hidden; }

    void put(QChar c)
    {
        flushBytes();
        if (!hidden())
            m_out += c;
    }

    void emitByte(char b)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (!hidden())
            m_bytes += b;
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        m_out += m_latin1 ? QString::fromLatin1(m_bytes) : framework::fromCp1254(m_bytes);
        m_bytes.clear();
    }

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
                m_pos += 2;
                if (ok)
                    emitByte(char(b));
            } else if (c == QLatin1Char('*')) {
                m_groups.last().hidden = true;
            } else if (c == QLatin1Char('~')) {
                put(QChar(0x00A0));
            } else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
                put(c);
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                put(QLatin1Char('\r'));
                put(QLatin1Char('\n'));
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
        if (m_pos < m_in.size() && m_in[m_pos] == QLatin1Char(' '))
            ++m_pos;
        controlWord(word, hasNumber, number);
    }

    void controlWord(const QString &word, bool hasNumber, int number)
    {
        if (m_groupStart && HiddenDestinations.contains(word)) {
            m_groups.last().hidden = true;
        } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
            put(QLatin1Char('\r'));
            put(QLatin1Char('\n'));
        } else if (word == QLatin1String("tab")) {
            put(QLatin1Char('\t'));
        } else if (word == QLatin1String("ansicpg")) {
            m_latin1 = number != 1254;
        } else if (word == QLatin1String("uc")) {
            m_groups.last().unicodeSkip = number;
        } else if (word == QLatin1String("u") && hasNumber) {
            put(QChar(char16_t(number < 0 ? number + 65536 : number)));
            m_skip = m_groups.last().unicodeSkip;
        }
    }

    const QString m_in;
    qsizetype m_pos = 0;
    QList<Group> m_groups;
    bool m_groupStart = false;
    bool m_latin1 = false;
    int m_skip = 0;
    QByteArray m_bytes;
    QString m_out;
};

} // namespace

QString rtfToPlainText(const QString &rtf)
{
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf")))
        return rtf;
    QString text = Reader(rtf).read();
    // The closing paragraph mark of the last paragraph ends no line.
    while (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

} // namespace vexa::printing
