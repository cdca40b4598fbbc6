#pragma once

class QTabWidget;

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

/// The header items of a slip or waybill on `pages` list only what the user
/// may take: the own authorisation codes and cash boxes, and the own depots
/// and shelves where their rights are checked (not for the administrator).
/// Items the pages lack are passed over.
void restrictHeaderLookups(core::Session &session, const QTabWidget &pages);

} // namespace vexa::invoicing
