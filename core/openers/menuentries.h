#pragma once

#include "core/openers/menuentry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <span>

namespace vexa::core {

/// What the menu codes open, a part of the application's registry: each
/// module adds the table of the codes it owns (MenuEntry), so the menu
/// dispatcher finds every code's action without a central table naming the
/// subsystems' openers, forms and reports. Codes are matched exactly (case
/// and blanks count). Used on the user-interface thread only.
class MenuEntries
{
public:
    /// Adds the entries of a module's table, which lives as long as the
    /// program (a static table). Adding the same table again changes
    /// nothing; a code another entry already declares is a program fault
    /// (platform::LogicError).
    void add(std::span<const MenuEntry> entries);
    /// The entry of `code`, or nullptr.
    const MenuEntry *find(const QString &code) const;
    /// Every entry, by code.
    QList<const MenuEntry *> all() const;

private:
    QHash<QString, const MenuEntry *> m_entries;
};

} // namespace vexa::core
