#pragma once

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::framework {

// The rules of the papers of the document-tracking card (EVRAKT) that hold
// without its window.

/// The number a typed document-number prefix completes to: a trimmed value
/// shorter than `size` that ends in "-" is the prefix, followed by the next
/// running number of EVRAKT's numbers with that prefix ("-" alone: no
/// prefix, the next over all numbers). nullopt for any other value.
/// Database errors pass to the caller.
std::optional<QString> completedEvrakNo(core::Session &session, const QString &typed, int size);

/// Refuses a document number that another paper (REFNO other than `refNo`)
/// carries already: UserError "Aynı evrak no mevcut". A blank number never
/// clashes. It first takes EVRAKT's numbering lock, so that inside the
/// save's transaction the test and the save are one step for the other
/// workstations.
void checkEvrakNoFree(platform::Database &db, const QString &evrakNo, double refNo);

} // namespace vexa::framework
