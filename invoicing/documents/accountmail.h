#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

/// The EMAIL of the account card `kodu` (the code trimmed), trimmed; empty
/// for an empty code or an account without one.
QString accountMailAddress(core::Session &session, const QString &kodu);

} // namespace vexa::invoicing
