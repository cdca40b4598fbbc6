#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::service {

/// Whether the serial number is on the black list TEKNIKT_KLST; a blank one
/// is not. A listed one is told with the entry's ACIKLAMA; the caller
/// decides whether that stops it.
bool KaraListeKontrol(core::Session &session, const QString &serialNo);

} // namespace vexa::service
