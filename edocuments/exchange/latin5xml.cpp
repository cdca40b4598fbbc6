#include "edocuments/exchange/latin5xml.h"

namespace vexa::edocuments {

namespace {

/// The Latin-5 byte of a code point below 256, or 0 where Latin-5 holds a
/// Turkish letter in that place instead (Ð Ý Þ ð ý þ).
char latin5Byte(char32_t c)
{
    switch (c) {
    case 0xD0: case 0xDD: case 0xDE: case 0xF0: case 0xFD: case 0xFE:
        return 0;
    default:
        return char(c);
    }
}

/// The Latin-5 byte of one of its six Turkish letters, else 0.
char turkishByte(char32_t c)
{
    switch (c) {
    case 0x011E: return char(0xD0); // Ğ
    case 0x0130: return char(0xDD); // İ
    case 0x015E: return char(0xDE); // Ş
    case 0x011F: return char(0xF0); // ğ
    case 0x0131: return char(0xFD); // ı
    case 0x015F: return char(0xFE); // ş
    default: return 0;
    }
}

bool allowedControl(char32_t c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D;
}

} // namespace

Latin5Xml::Latin5Xml()
{
    m_bytes.reserve(64 * 1024);
    m_bytes.append("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\r\n");
}

void Latin5Xml::appendText(QByteArray &out, QStringView text, bool attribute)
{
    for (auto it = text.begin(); it != text.end(); ++it) {
        char32_t c = it->unicode();
        if (QChar::isHighSurrogate(c) && it + 1 != text.end() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(it->unicode(), (it + 1)->unicode());
            ++it;
        } else if (QChar::isSurrogate(c)) {
            continue;
        }
        switch (c) {
        case u'&': out.append("&amp;"); continue;
        case u'<': out.append("&lt;"); continue;
        case u'>': out.append("&gt;"); continue;
        // Line breaks inside a value stay the value's: a reader would turn
        // a bare CR into a line feed, and each element keeps its own line.
        case u'\r': out.append("&#13;"); continue;
        case u'\n': out.append("&#10;"); continue;
        case u'"':
            if (attribute) {
                out.append("&quot;");
                continue;
            }
            break;
        default: break;
        }
        if (c < 0x20 && !allowedControl(c))
            continue;
        if (c == 0xFFFE || c == 0xFFFF)
            continue;
        if (c < 0x100) {
            if (const char b = latin5Byte(c)) {
                out.append(b);
                continue;
            }
        } else if (const char b = turkishByte(c)) {
            out.append(b);
            continue;
        }
        out.append("&#").append(QByteArray::number(quint32(c))).append(';');
    }
}

void Latin5Xml::indent()
{
    m_bytes.append(m_depth * 2, ' ');
}

void Latin5Xml::open(const char *name)
{
    indent();
    m_bytes.append('<').append(name).append(">\r\n");
    ++m_depth;
}

void Latin5Xml::open(const char *name, const char *attribute, const QString &value)
{
    indent();
    m_bytes.append('<').append(name).append(' ').append(attribute).append("=\"");
    appendText(m_bytes, value, true);
    m_bytes.append("\">\r\n");
    ++m_depth;
}

void Latin5Xml::close(const char *name)
{
    --m_depth;
    indent();
    m_bytes.append("</").append(name).append(">\r\n");
}

void Latin5Xml::value(const char *name, const QString &text)
{
    if (text.isEmpty()) {
        empty(name);
        return;
    }
    indent();
    m_bytes.append('<').append(name).append('>');
    appendText(m_bytes, text);
    m_bytes.append("</").append(name).append(">\r\n");
}

void Latin5Xml::value(const char *name, const char *fixed)
{
    indent();
    m_bytes.append('<').append(name).append('>').append(fixed).append("</").append(name).append(">\r\n");
}

void Latin5Xml::empty(const char *name)
{
    indent();
    m_bytes.append('<').append(name).append("/>\r\n");
}

} // namespace vexa::edocuments
