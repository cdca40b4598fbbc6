#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::documents {

/// Registers what the subsystems without a module of their own yet bring to
/// the shared lists of the registry: the owner kinds of the document store,
/// the template chooser's sender kinds, the definition cards, the kinds of
/// the change-history list and the menu codes of customer relationships
/// (whose tables this module holds), and of purchasing, production,
/// support tickets, dealers, vehicles, training, policies,
/// projects and the consoles.
/// Each entry moves to its subsystem's module when the subsystem comes.
void registerSubsystemsToCome(core::Registry &registry);

} // namespace vexa::documents
