#pragma once

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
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

} // namespace vexa::framework
