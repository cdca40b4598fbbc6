/*
 * Turns the child elements of one SOAP element into typed record fields. The overloads look their
 * element up through child(), by local name and namespace, take its text through textOf() and
 * convert it. An absent element returns early and leaves the field untouched; text that does not
 * convert ends in unreadable(), which throws. The reader holds just a node handle and a namespace,
 * so the pugixml document must outlive it.
 */
#include "edocuments/services/soapreader.h"

#include "edocuments/common/xmlnames.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/services/soapwriter.h"

#include "platform/usererror.h"

#include <QSet>

#include <cstring>
#include <string_view>

namespace vexa::edocuments::services {

namespace {

const char *const SchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// The attribute is matched by namespace, not by spelling: "i:nil" and "xsi:nil" both count when
// the prefix is bound to SchemaInstance at this element. A bare "nil" is passed over, as an
// attribute without a prefix is in no namespace.
bool isNil(pugi::xml_node element)
{
    for (const pugi::xml_attribute attribute : element.attributes()) {
        const std::string_view name(attribute.name());
        const std::size_t colon = name.find(':');
        if (colon != std::string_view::npos && colon > 0 && name.substr(colon + 1) == "nil"
            && std::strcmp(namespaceAt(element, name.substr(0, colon)), SchemaInstance) == 0)
            return attribute.as_bool();
    }
    return false;
}

} // namespace

QString namespaceOf(pugi::xml_node element)
{
    return QString::fromUtf8(namespaceAt(element, elementPrefix(element)));
}

QByteArray localNameOf(pugi::xml_node element)
{
    return QByteArray(elementLocalName(element));
}

pugi::xml_node childElement(pugi::xml_node parent, const QString &ns, const char *name)
{
    // Text and comments are siblings of the elements, so the node type is tested first. An empty
    // parent has no first child and gives an empty node.
    for (pugi::xml_node each = parent.first_child(); each; each = each.next_sibling()) {
        if (each.type() == pugi::node_element && localNameOf(each) == name && namespaceOf(each) == ns)
            return each;
    }
    return pugi::xml_node();
}

QByteArray ownDocument(pugi::xml_node element)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_copy(element);
    // The declarations the copy lost with its ancestors; the nearest wins,
    // as it did where the element stood.
    QSet<QByteArray> declared;
    // The copy's own attributes are registered before the walk upwards, so a prefix redeclared on
    // the element itself is not added a second time from an ancestor.
    for (const pugi::xml_attribute attribute : root.attributes())
        declared.insert(attribute.name());
    for (pugi::xml_node above = element.parent(); above && above.type() == pugi::node_element; above = above.parent()) {
        for (const pugi::xml_attribute attribute : above.attributes()) {
            const QByteArray name(attribute.name());
            // Other attributes of the ancestors stay behind. With xmlns:a="u1" on the parent and
            // xmlns:a="u2" above it, the root gets "u1".
            if ((name == "xmlns" || name.startsWith("xmlns:")) && !declared.contains(name)) {
                root.append_attribute(attribute.name()).set_value(attribute.value());
                declared.insert(name);
            }
        }
    }
    return xmlBytes(root);
}

QByteArray SoapReader::textOf(pugi::xml_node element)
{
    // child_value() gives the first text or CDATA child and an empty string when there is none, so
    // "<Name/>" reads as an empty text.
    return QByteArray(element.child_value());
}

// Never returns, which is why the callers can go on to use the converted value straight after
// their check.
void SoapReader::unreadable(const char *name)
{
    throw platform::UserError(messages::UnreadableAnswer + QString::fromUtf8(name));
}

void SoapReader::operator()(const char *name, std::optional<QString> &value) const
{
    if (const pugi::xml_node element = child(name))
        value = QString::fromUtf8(textOf(element));
}

void SoapReader::readItem(pugi::xml_node element, QString &value) const
{
    value = QString::fromUtf8(textOf(element));
}

void SoapReader::operator()(const char *name, bool &value) const
{
    const pugi::xml_node element = child(name);
    if (!element)
        return;
    // The comparison is case-sensitive: "True" and an empty element are unreadable, " 1 " is true.
    const QByteArray text = textOf(element).trimmed();
    if (text == "true" || text == "1")
        value = true;
    else if (text == "false" || text == "0")
        value = false;
    else
        unreadable(name);
}

void SoapReader::operator()(const char *name, int &value) const
{
    const pugi::xml_node element = child(name);
    if (!element)
        return;
    bool ok = false;
    // toInt() also fails on "12.5" and on numbers outside the range of int; the field is assigned
    // after the check, so it never takes the 0 of a failed conversion.
    const int number = textOf(element).trimmed().toInt(&ok);
    if (!ok)
        unreadable(name);
    value = number;
}

void SoapReader::operator()(const char *name, QDateTime &value) const
{
    const pugi::xml_node element = child(name);
    if (!element)
        return;
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(textOf(element).trimmed()), Qt::ISODateWithMs);
    if (!time.isValid())
        unreadable(name);
    value = time;
}

void SoapReader::operator()(const char *name, std::optional<QDateTime> &value) const
{
    const pugi::xml_node element = child(name);
    // Nil is tested before parsing because a nil element is normally empty, and an empty text is
    // no valid date-time for the overload called below.
    if (!element || isNil(element))
        return;
    QDateTime time;
    (*this)(name, time);
    value = time;
}

void SoapReader::operator()(const char *name, std::optional<QByteArray> &value) const
{
    const pugi::xml_node element = child(name);
    if (!element)
        return;
    // xs:base64Binary may break its text into lines.
    QByteArray text = textOf(element);
    // The strict decoding below refuses characters outside the base64 alphabet, line breaks
    // included. "QUJD\nREVG" becomes "QUJDREVG" and decodes to "ABCDEF".
    text.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        unreadable(name);
    value = *bytes;
}

void SoapReader::operator()(const char *name, std::optional<XmlContent> &value) const
{
    const pugi::xml_node element = child(name);
    if (!element)
        return;
    const pugi::xml_node only = element.first_child();
    // A text node beside the element counts as a sibling too, so mixed content leaves the field as
    // it was.
    if (only && only.type() == pugi::node_element && !only.next_sibling())
        value = XmlContent{ownDocument(only)};
}

} // namespace vexa::edocuments::services
