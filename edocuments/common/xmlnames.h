#pragma once

#include <string_view>

#include <pugixml.hpp>

/// Namespaced names of the elements of a parsed document, resolved in place
/// where they stand (their prefixes' declarations on them or above them):
/// the service answers and the received documents are read by namespace
/// and local name, whatever prefixes their writers chose.
namespace vexa::edocuments {

/// The element's name without its prefix.
const char *elementLocalName(pugi::xml_node element);
/// The prefix of the element's name; empty for none.
std::string_view elementPrefix(pugi::xml_node element);
/// The namespace `prefix` (empty: the default one) stands for at `element`;
/// empty when none is declared.
const char *namespaceAt(pugi::xml_node element, std::string_view prefix);
/// Whether the element's name is in namespace `ns`.
bool isInNamespace(pugi::xml_node element, const char *ns);
/// Whether `element` is the element `localName` of namespace `ns`; read in
/// place, since a document's lines look up a dozen elements each.
bool isElement(pugi::xml_node element, const char *ns, const char *localName);

} // namespace vexa::edocuments
