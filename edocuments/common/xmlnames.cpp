/*
 * Splits element names at the colon and resolves prefixes by walking up the tree, so that
 * `isElement` can compare namespace and local name without copying text.
 */
#include "edocuments/common/xmlnames.h"

#include <cstring>

namespace vexa::edocuments {

const char *elementLocalName(pugi::xml_node element)
{
    const char *name = element.name();
    const char *colon = std::strrchr(name, ':');
    // Points into the document's own text, so it is valid only while the document lives.
    return colon ? colon + 1 : name;
}

std::string_view elementPrefix(pugi::xml_node element)
{
    const char *name = element.name();
    const char *colon = std::strchr(name, ':');
    return std::string_view(name, colon ? size_t(colon - name) : 0);
}

const char *namespaceAt(pugi::xml_node element, std::string_view prefix)
{
    // Starts at the element itself, so the nearest declaration wins over one further up.
    for (pugi::xml_node at = element; at && at.type() == pugi::node_element; at = at.parent()) {
        for (pugi::xml_attribute attribute = at.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const char *declared = attribute.name();
            if (std::strncmp(declared, "xmlns", 5) != 0)
                continue;
            // For "xmlns:cbc" the prefix begins at position 6; the default namespace needs the
            // name to end right after "xmlns".
            if (prefix.empty() ? declared[5] == 0 : declared[5] == ':' && prefix == declared + 6)
                return attribute.value();
        }
    }
    return "";
}

bool isInNamespace(pugi::xml_node element, const char *ns)
{
    return std::strcmp(namespaceAt(element, elementPrefix(element)), ns) == 0;
}

bool isElement(pugi::xml_node element, const char *ns, const char *localName)
{
    // The local name is compared first, which spares the walk up the tree for most elements.
    return std::strcmp(elementLocalName(element), localName) == 0 && isInNamespace(element, ns);
}

} // namespace vexa::edocuments
