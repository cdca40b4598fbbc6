#pragma once

#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::printing {

/// A composed page as the body of a new plain-text mail with one empty
/// recipient, in the compose window for the user to complete and send.
void mailPage(core::Session &session, const QStringList &lines);

} // namespace vexa::printing
