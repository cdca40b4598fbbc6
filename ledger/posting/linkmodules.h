#pragma once

#include "ledger/posting/linkcards.h"

#include <QString>
#include <span>

namespace vexa::ledger {

/// Which codes a link row of a module names, and so which of them its save
/// checks: none, a bank range, an account range and group, a stock range
/// and group.
enum class LinkCodeRange { None, Bank, Account, Stock };

/// A module of the link codes (MHENTEGRE.MODULKODU): its menu text and the
/// caption of its form, its entry screen and its codes.
struct LinkModule
{
    const char16_t *code;
    const char16_t *caption;
    const char16_t *screen;
    LinkCodeRange range;
    /// The modules menu stands a separator row before it.
    bool startsGroup = false;
};

/// The columns of a link row that a card of `kind` is matched by: its code
/// range and its group (nullptr for a bank, which has none).
struct LinkRowColumns
{
    const char16_t *from;
    const char16_t *to;
    const char16_t *group;
};
const LinkRowColumns &linkRowColumns(LinkCardKind kind);
/// The card whose codes a module's rows name; none for LinkCodeRange::None.
std::optional<LinkCardKind> rangeCard(LinkCodeRange range);

/// The modules in the order of the modules menu.
std::span<const LinkModule> linkModules();
/// The module of `code`, or nullptr.
const LinkModule *linkModule(const QString &code);

} // namespace vexa::ledger
