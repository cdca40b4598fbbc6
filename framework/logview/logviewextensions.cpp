/*
 * Keeps the viewer extensions under trimmed, upper-cased table names, so that registering and
 * reading meet on the same key.
 */
#include "framework/logview/logviewextensions.h"

namespace vexa::framework {

// The reference points into the hash, so use it before extending another table, which may move the
// entries.
LogViewExtension &LogViewExtensions::extend(const QString &historyTable)
{
    return m_extensions[historyTable.trimmed().toUpper()];
}

LogViewExtension LogViewExtensions::of(const QString &historyTable) const
{
    return m_extensions.value(historyTable.trimmed().toUpper());
}

} // namespace vexa::framework
