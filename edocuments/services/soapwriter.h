#pragma once

#include "edocuments/services/soapvalues.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <pugixml.hpp>

namespace vexa::edocuments::services {

/// The node's XML in UTF-8, without a declaration and unformatted.
QByteArray xmlBytes(const pugi::xml_node &node);

/// Writes a record's fields as child elements of one element, in the order
/// they are given; the children take the element's namespace. A field of
/// type std::optional is written only when it holds a value (an empty text
/// as an empty element); Booleans, integers, enumeration members and
/// date-times are always written. A record describes its fields once, for
/// this writer and SoapReader alike:
///
///     template <class R, class F>
///     static void fields(R &record, F &&field)
///     {
///         field("UUID", record.UUID);
///         field("IsDirectSend", record.IsDirectSend);
///     }
class SoapWriter
{
public:
    explicit SoapWriter(pugi::xml_node element)
        : m_element(element)
    {
    }

    /// A text that is always written, empty or not.
    void operator()(const char *name, const QString &value);
    void operator()(const char *name, const std::optional<QString> &value);
    void operator()(const char *name, bool value);
    void operator()(const char *name, int value);
    /// xs:dateTime with the value's offset from UTC.
    void operator()(const char *name, const QDateTime &value);
    /// xs:base64Binary.
    void operator()(const char *name, const std::optional<QByteArray> &value);

    template <SoapEnumeration E>
    void operator()(const char *name, E value)
    {
        text(name, SoapEnum<E>::names.at(std::size_t(value)));
    }

    template <class R>
    void operator()(const char *name, const std::optional<R> &record)
    {
        if (record)
            R::fields(*record, SoapWriter(add(name)));
    }

    /// An array: one element named after the field, holding one element
    /// named `item` per item.
    template <class T>
    void operator()(const char *name, const std::optional<QList<T>> &items, const char *item)
    {
        if (!items)
            return;
        SoapWriter array(add(name));
        for (const T &each : *items)
            array.item(item, each);
    }

private:
    void item(const char *name, const QString &value) { (*this)(name, value); }
    template <class R>
    void item(const char *name, const R &record)
    {
        R::fields(record, SoapWriter(add(name)));
    }
    pugi::xml_node add(const char *name);
    void text(const char *name, const char *value);

    pugi::xml_node m_element;
};

} // namespace vexa::edocuments::services
