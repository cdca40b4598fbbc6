#pragma once

#include <QByteArray>
#include <QString>

namespace vexa::edocuments {

/// An XML document in ISO-8859-9 (Turkish Latin-5) built element by
/// element: the declaration first, every element on a line of its own, each
/// line ended by CR LF. Texts are escaped ("&amp;", "&lt;", "&gt;", and
/// "&quot;" in an attribute); a character Latin-5 lacks is written as a
/// numeric character reference ("&#8364;"); a control character XML 1.0 has
/// no place for is left out.
class Latin5Xml
{
public:
    Latin5Xml();

    /// `<name>` and `</name>` around the elements between.
    void open(const char *name);
    /// `<name attribute="value">`.
    void open(const char *name, const char *attribute, const QString &value);
    void close(const char *name);
    /// `<name>text</name>`, or `<name/>` when the text is empty.
    void value(const char *name, const QString &text);
    void value(const char *name, const char *fixed);
    /// `<name/>`.
    void empty(const char *name);

    const QByteArray &bytes() const { return m_bytes; }
    QByteArray take() { return std::move(m_bytes); }

    /// `text` escaped into Latin-5 bytes, appended to `out`.
    static void appendText(QByteArray &out, QStringView text, bool attribute = false);

private:
    void indent();

    QByteArray m_bytes;
    int m_depth = 0;
};

} // namespace vexa::edocuments
