#include "edocuments/incoming/receivedxml.h"

#include "edocuments/ubl/ublnamespaces.h"

#include "platform/usererror.h"

#include <cstring>
#include <string_view>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const char *rootName(ReceivedKind kind)
{
    return kind == ReceivedKind::Invoice ? "Invoice" : "DespatchAdvice";
}

const char *rootNamespace(ReceivedKind kind)
{
    return kind == ReceivedKind::Invoice ? VEXA_UBL_NAMESPACE "Invoice-2" : VEXA_UBL_NAMESPACE "DespatchAdvice-2";
}

/// An element whose only child node is a text (or CDATA).
bool isTextElement(pugi::xml_node node)
{
    const pugi::xml_node only = node.first_child();
    return only && !only.next_sibling() && (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata);
}

/// Appends a name of the document: its bytes as they are when they are
/// ASCII, as element names almost always are.
void appendName(QString &to, const char *name)
{
    for (const char *c = name; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80) {
            to += QString::fromUtf8(name);
            return;
        }
    }
    to += QLatin1StringView(name);
}

class Lines
{
public:
    explicit Lines(QStringList &lines)
        : m_lines(lines)
    {
    }

    /// The lines of the text element `value` under the key `keyPrefix` and
    /// its name (its attributes' first).
    void add(const QString &keyPrefix, pugi::xml_node value)
    {
        const char *name = elementLocalName(value);
        for (const char *attribute : {"currencyID", "unitCode"}) {
            if (!value.first_attribute())
                break;
            const pugi::xml_attribute given = value.attribute(attribute);
            if (!given || isBlank(given.value()))
                continue;
            QString line = keyPrefix;
            appendName(line, name);
            line += u'.' + QLatin1StringView(attribute) + u'=' + QString::fromUtf8(given.value());
            m_lines.append(std::move(line));
        }
        const QString text = QString::fromUtf8(value.child_value());
        QString line;
        line.reserve(keyPrefix.size() + qsizetype(std::strlen(name)) + 1 + text.size());
        line += keyPrefix;
        appendName(line, name);
        line += u'=';
        line += text;
        m_lines.append(std::move(line));
    }

private:
    static bool isBlank(const char *text)
    {
        for (; *text; ++text) {
            if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
                return false;
        }
        return true;
    }

    QStringList &m_lines;
};

} // namespace

void loadReceivedXml(pugi::xml_document &document, ReceivedKind kind, const QByteArray &xml)
{
    if (xml.size() > MaxReceivedDocumentBytes)
        throw platform::UserError(u"Belge çok büyük: %1 bayt (en çok %2 bayt okunur)"_s.arg(xml.size()).arg(
            MaxReceivedDocumentBytes));
    // The declaration is kept as a node so that its presence is seen; pugixml
    // never reads what it declares.
    const pugi::xml_parse_result parsed = document.load_buffer(
        xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
    if (!parsed)
        throw platform::UserError(u"Belge XML olarak okunamadı: %1 (konum %2)"_s.arg(
            QString::fromUtf8(parsed.description()), QString::number(parsed.offset)));
    for (pugi::xml_node each = document.first_child(); each; each = each.next_sibling()) {
        if (each.type() == pugi::node_doctype)
            throw platform::UserError(u"Belge bir belge tipi tanımı (<!DOCTYPE) içeriyor; okunmadı"_s);
    }
    const pugi::xml_node root = document.document_element();
    if (!isElement(root, rootNamespace(kind), rootName(kind)))
        throw platform::UserError(u"Belge bir %1 değil: kök öğesi %2"_s.arg(QLatin1StringView(rootName(kind)),
                                                                        QString::fromUtf8(root.name())));
}

bool isValidReceivedUuid(const QString &uuid)
{
    if (uuid.isEmpty() || uuid.size() > 64)
        return false;
    for (const QChar c : uuid) {
        if (!(c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

QString checkedReceivedUuid(const QString &uuid)
{
    if (!isValidReceivedUuid(uuid))
        throw platform::UserError(u"Belgenin UUID'si geçersiz: \"%1\" (yalnız harf, rakam ve tire olabilir)"_s.arg(
            uuid.left(80)));
    return uuid;
}

QString rootWord(ReceivedKind kind)
{
    return QString::fromLatin1(rootName(kind));
}

QStringList flattenedLines(const pugi::xml_document &document, ReceivedKind kind)
{
    QStringList result;
    Lines lines(result);
    const QString root = rootWord(kind);
    const pugi::xml_node top = document.document_element();
    const QString first = QString::fromUtf8(elementLocalName(top.first_child()));
    for (pugi::xml_node child = top.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString childName = QString::fromUtf8(elementLocalName(child));
        if (isTextElement(child))
            lines.add(root + u'.' + first + u'.', child);
        // Below the top level the key keeps the top-level element and takes
        // the value's parent: a walk in document order of the element's
        // descendants, without recursion however deep they go, each
        // parent's part of the key made once for its children.
        const QString prefix = root + u'.' + childName + u'.';
        QList<std::pair<pugi::xml_node, QString>> parents{{child, prefix + childName + u'.'}};
        pugi::xml_node node = child.first_child();
        while (node && node != child) {
            if (node.type() == pugi::node_element) {
                const bool text = isTextElement(node);
                if (text)
                    lines.add(parents.last().second, node);
                // A text element's one child is its text, which adds nothing.
                if (!text && node.first_child()) {
                    parents.append({node, prefix + QString::fromUtf8(elementLocalName(node)) + u'.'});
                    node = node.first_child();
                    continue;
                }
            }
            while (node != child && !node.next_sibling()) {
                node = node.parent();
                if (node == parents.last().first)
                    parents.removeLast();
            }
            if (node != child)
                node = node.next_sibling();
        }
    }
    return result;
}

} // namespace vexa::edocuments
