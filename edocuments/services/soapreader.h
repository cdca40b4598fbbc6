#pragma once

#include "edocuments/services/soapvalues.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <pugixml.hpp>

namespace vexa::edocuments::services {

/// The namespace an element's name is in, as its prefix (or the default
/// namespace) is declared on it or above it; empty when none is.
QString namespaceOf(pugi::xml_node element);
/// The element's name without its prefix.
QByteArray localNameOf(pugi::xml_node element);
/// The first child element of that local name in namespace `ns` (empty:
/// an unqualified child), or an empty node.
pugi::xml_node childElement(pugi::xml_node parent, const QString &ns, const char *name);
/// The element with everything below it as a document of its own, the
/// namespaces declared above it that it needs declared on its root.
QByteArray ownDocument(pugi::xml_node element);

/// Reads a record's fields from the child elements of one element, each
/// found by its local name in the reader's namespace, whatever its prefix
/// and order (the record describes its fields once, see SoapWriter). An
/// element that is present raises its field's presence flag; one that is
/// absent leaves the field as it was (an optional one empty, the others at
/// false, 0, the first member). A value that is no value of its type (a
/// Boolean "evet", a number "on iki", an unknown member) is a UserError
/// naming the element: an answer is never half read.
class SoapReader
{
public:
    SoapReader(pugi::xml_node element, QString ns)
        : m_element(element)
        , m_ns(std::move(ns))
    {
    }

    void operator()(const char *name, std::optional<QString> &value) const;
    void operator()(const char *name, bool &value) const;
    void operator()(const char *name, int &value) const;
    void operator()(const char *name, QDateTime &value) const;
    /// A nillable date-time: a nil element leaves it empty.
    void operator()(const char *name, std::optional<QDateTime> &value) const;
    /// xs:base64Binary.
    void operator()(const char *name, std::optional<QByteArray> &value) const;
    /// The element's single child node; with none or several the field
    /// stays without content.
    void operator()(const char *name, std::optional<XmlContent> &value) const;

    template <SoapEnumeration E>
    void operator()(const char *name, E &value) const
    {
        const pugi::xml_node element = child(name);
        if (!element)
            return;
        const QByteArray text = textOf(element);
        const auto &names = SoapEnum<E>::names;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (text == names[i]) {
                value = E(i);
                return;
            }
        }
        unreadable(name);
    }

    template <class R>
    void operator()(const char *name, std::optional<R> &record) const
    {
        if (const pugi::xml_node element = child(name)) {
            record.emplace();
            R::fields(*record, SoapReader(element, m_ns));
        }
    }

    /// An array: the items are the children named `item`.
    template <class T>
    void operator()(const char *name, std::optional<QList<T>> &items, const char *item) const
    {
        const pugi::xml_node array = child(name);
        if (!array)
            return;
        items.emplace();
        for (pugi::xml_node each = array.first_child(); each; each = each.next_sibling()) {
            if (each.type() != pugi::node_element || localNameOf(each) != item || namespaceOf(each) != m_ns)
                continue;
            T value{};
            readItem(each, value);
            items->append(std::move(value));
        }
    }

    pugi::xml_node child(const char *name) const { return childElement(m_element, m_ns, name); }

private:
    void readItem(pugi::xml_node element, QString &value) const;
    template <class R>
    void readItem(pugi::xml_node element, R &record) const
    {
        R::fields(record, SoapReader(element, m_ns));
    }
    static QByteArray textOf(pugi::xml_node element);
    [[noreturn]] static void unreadable(const char *name);

    pugi::xml_node m_element;
    QString m_ns;
};

} // namespace vexa::edocuments::services
