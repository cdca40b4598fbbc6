/*
 * Appends record fields as child elements of one pugixml element and serialises finished nodes.
 * The overloads turn their value into text and pass it to text(), which creates the child through
 * add(). Children are appended in call order, so the order of calls is the order on the wire.
 */
#include "edocuments/services/soapwriter.h"

namespace vexa::edocuments::services {

QByteArray xmlBytes(const pugi::xml_node &node)
{
    // pugixml hands the output over in chunks, so write() appends to what is already there.
    struct Bytes : pugi::xml_writer
    {
        QByteArray bytes;
        void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
    } out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.bytes;
}

pugi::xml_node SoapWriter::add(const char *name)
{
    // The name carries no prefix, so the child falls under the default namespace in scope.
    return m_element.append_child(name);
}

void SoapWriter::text(const char *name, const char *value)
{
    pugi::xml_node element = add(name);
    // An empty text is an empty element, "<Name/>".
    if (*value)
        element.text().set(value);
}

void SoapWriter::operator()(const char *name, const QString &value)
{
    text(name, value.toUtf8().constData());
}

void SoapWriter::operator()(const char *name, const std::optional<QString> &value)
{
    if (value)
        (*this)(name, *value);
}

void SoapWriter::operator()(const char *name, bool value)
{
    text(name, value ? "true" : "false");
}

void SoapWriter::operator()(const char *name, int value)
{
    text(name, QByteArray::number(value).constData());
}

void SoapWriter::operator()(const char *name, const QDateTime &value)
{
    // With its offset the time reads the same wherever the service runs.
    const QDateTime withOffset = value.toOffsetFromUtc(value.offsetFromUtc());
    // Qt::ISODate drops milliseconds and appends the offset: "2024-05-01T10:00:00+03:00".
    text(name, withOffset.toString(Qt::ISODate).toLatin1().constData());
}

void SoapWriter::operator()(const char *name, const std::optional<QByteArray> &value)
{
    if (value)
        text(name, value->toBase64().constData());
}

} // namespace vexa::edocuments::services
