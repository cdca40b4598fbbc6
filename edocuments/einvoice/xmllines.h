#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>

namespace vexa::edocuments {

/// An attribute of a start tag: its name and its value, escaped as it is
/// written.
using XmlAttribute = std::pair<const char *, QString>;

/// The UBL-TR documents' lines: UTF-8 with a byte-order mark, every start
/// tag, end tag or empty element on a line of its own, an element of one
/// value on one line, every line ended by CR LF, no indentation. Texts from
/// the database are escaped ("&", "<", ">", and the double quote in an
/// attribute); tags and fixed lines are written as they stand.
class XmlLines
{
public:
    XmlLines();

    /// A line written as it stands: a fixed line, "<cbc:WebsiteURI />".
    void line(const char *fixed);
    /// "<tag a="v">".
    void open(const char *tag, std::initializer_list<XmlAttribute> attributes = {});
    /// "</tag>".
    void close(const char *tag);
    /// "<tag a="v">text</tag>", the text escaped.
    void value(const char *tag, const QString &text, std::initializer_list<XmlAttribute> attributes = {});
    /// The same with the end tag written as it stands ("</cbc:DocumentType >").
    void valueClosedBy(const char *tag, const QString &text, const char *endTag);

    /// The document's bytes; the lines are emptied.
    QByteArray take();

private:
    void startTag(const char *tag, std::initializer_list<XmlAttribute> attributes);
    void escaped(const QString &text, bool attribute);

    QByteArray m_bytes;
};

} // namespace vexa::edocuments
