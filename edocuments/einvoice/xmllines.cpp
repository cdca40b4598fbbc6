/*
 * Builds a document's bytes in one growing buffer, to which each call appends whole lines in the
 * order they are made. Tags and fixed lines go in as they stand, while texts and attribute values
 * pass through one escaping routine. Nothing records which elements are open, so the caller has to
 * pair each open with its close. The finished buffer is handed over once, at the end.
 */
#include "edocuments/einvoice/xmllines.h"

namespace vexa::edocuments {

namespace {

constexpr char LineEnd[] = "\r\n";

} // namespace

XmlLines::XmlLines()
{
    m_bytes.reserve(16 * 1024);
    m_bytes.append("\xEF\xBB\xBF");
}

void XmlLines::line(const char *fixed)
{
    m_bytes.append(fixed).append(LineEnd);
}

void XmlLines::open(const char *tag, std::initializer_list<XmlAttribute> attributes)
{
    startTag(tag, attributes);
    m_bytes.append(LineEnd);
}

void XmlLines::close(const char *tag)
{
    m_bytes.append("</").append(tag).append('>').append(LineEnd);
}

void XmlLines::value(const char *tag, const QString &text, std::initializer_list<XmlAttribute> attributes)
{
    startTag(tag, attributes);
    escaped(text, false);
    m_bytes.append("</").append(tag).append('>').append(LineEnd);
}

void XmlLines::valueClosedBy(const char *tag, const QString &text, const char *endTag)
{
    startTag(tag, {});
    escaped(text, false);
    m_bytes.append(endTag).append(LineEnd);
}

QByteArray XmlLines::take()
{
    // Only the constructor writes the byte-order mark, so after this the buffer is bare and a
    // further document needs a new object.
    QByteArray bytes = std::move(m_bytes);
    m_bytes = QByteArray();
    return bytes;
}

void XmlLines::startTag(const char *tag, std::initializer_list<XmlAttribute> attributes)
{
    m_bytes.append('<').append(tag);
    for (const XmlAttribute &attribute : attributes) {
        m_bytes.append(' ').append(attribute.first).append("=\"");
        escaped(attribute.second, true);
        m_bytes.append('"');
    }
    m_bytes.append('>');
}

// Copies the runs between special characters in one piece each: "A&B" gives "A", then "&amp;",
// then "B" as the rest. A run ends only at one of these ASCII characters, so the conversion to
// UTF-8 can't split a surrogate pair.
void XmlLines::escaped(const QString &text, bool attribute)
{
    qsizetype from = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        const char *entity = nullptr;
        switch (c) {
        case u'&':
            entity = "&amp;";
            break;
        case u'<':
            entity = "&lt;";
            break;
        case u'>':
            entity = "&gt;";
            break;
        case u'"':
            entity = attribute ? "&quot;" : nullptr;
            break;
        default:
            break;
        }
        if (!entity)
            continue;
        m_bytes.append(QStringView(text).mid(from, i - from).toUtf8()).append(entity);
        from = i + 1;
    }
    // A replacement sets `from` to at least 1, so 0 means that nothing was replaced and the text
    // goes out whole.
    if (from == 0)
        m_bytes.append(text.toUtf8());
    else
        m_bytes.append(QStringView(text).mid(from).toUtf8());
}

} // namespace vexa::edocuments
