/*
 * Holds the template chooser's sender kinds by name. Names match case-sensitively, and registering
 * a sender again replaces its earlier kind.
 */
#include "framework/documents/documentsenderkinds.h"

namespace vexa::framework {

void DocumentSenderKinds::registerKind(const QString &sender, const DocumentSenderKind &kind)
{
    m_kinds.insert(sender, kind);
}

std::optional<DocumentSenderKind> DocumentSenderKinds::find(const QString &sender) const
{
    const auto kind = m_kinds.constFind(sender);
    if (kind == m_kinds.cend())
        return std::nullopt;
    return *kind;
}

} // namespace vexa::framework
