#pragma once

#include <QString>

namespace vexa::core {

class Session;

/// The check on a new user code typed into KULLAN.KNO: an existing code is
/// shown with " Kod mevcut" and refused with a silent abort.
void kullanKNOChange(Session &session, const QString &newCode);

} // namespace vexa::core
