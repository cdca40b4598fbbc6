/*
 * Indexes menu entries by code as pointers into the modules' own tables. Nothing is copied, so a
 * table must outlive this index. Lookups hand out the same pointers.
 */
#include "core/openers/menuentries.h"

#include "platform/logicerror.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::core {

void MenuEntries::add(std::span<const MenuEntry> entries)
{
    for (const MenuEntry &entry : entries) {
        const QString code = QString::fromUtf8(entry.code);
        const MenuEntry *known = m_entries.value(code, nullptr);
        // Addresses are compared, not contents: the same table may be added twice, but an
        // identical entry stored elsewhere throws.
        if (known && known != &entry)
            throw platform::LogicError(u"%1 menü kodu iki kez tanımlandı"_s.arg(code));
        m_entries.insert(code, &entry);
    }
}

const MenuEntry *MenuEntries::find(const QString &code) const
{
    return m_entries.value(code, nullptr);
}

QList<const MenuEntry *> MenuEntries::all() const
{
    QList<const MenuEntry *> entries = m_entries.values();
    std::sort(entries.begin(), entries.end(),
              [](const MenuEntry *a, const MenuEntry *b) { return qstrcmp(a->code, b->code) < 0; });
    return entries;
}

} // namespace vexa::core
