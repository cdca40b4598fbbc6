/*
 * Keeps list extensions by key column, trimmed and upper-cased on both adding and lookup, so "
 * kodu" and "KODU" share one list.
 */
#include "framework/documents/documentlistextensions.h"

namespace vexa::framework {

void DocumentListExtensions::add(const QString &keyColumn, const DocumentListExtension &extension)
{
    m_extensions[keyColumn.trimmed().toUpper()].append(extension);
}

QList<DocumentListExtension> DocumentListExtensions::of(const QString &keyColumn) const
{
    return m_extensions.value(keyColumn.trimmed().toUpper());
}

} // namespace vexa::framework
