#pragma once

#include <QString>

/// The message texts of the service subsystem that are shown in more than one place or that tests
/// compare (docs/conventions.md, "Messages").
namespace vexa::service::messages {

using namespace Qt::StringLiterals;

/// The device lookups, when a system links to one that is not there.
inline const QString BrokenSystemLinks = u"Hatalı sistem bağlantısı var. Bazı sistemler gözükmeyebilir."_s;

} // namespace vexa::service::messages
