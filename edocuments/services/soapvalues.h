#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <type_traits>

/// The value forms of SOAP messages that are no plain texts, numbers or
/// dates (docs/edocuments.md, "The integrator's services").
namespace vexa::edocuments::services {

/// The wire names of an enumeration's members in ordinal order, one
/// specialisation per enumeration:
///
///     template <> struct SoapEnum<DocumentType>
///     {
///         static constexpr std::array names{"Xls", "Xml", "UblTr", …};
///     };
template <class E>
struct SoapEnum;

template <class E>
concept SoapEnumeration = std::is_enum_v<E> && requires { SoapEnum<E>::names; };

/// An XML-valued field: the element's single child node, with everything
/// below it, as a document of its own (UTF-8, the namespaces it uses
/// declared on its root).
struct XmlContent
{
    QByteArray xml;

    friend bool operator==(const XmlContent &, const XmlContent &) = default;
};

} // namespace vexa::edocuments::services
