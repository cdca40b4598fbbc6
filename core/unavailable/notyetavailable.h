#pragma once

#include <QString>

namespace vexa::core {

/// "Bu bölüm henüz kullanılamıyor": what a part still to come answers.
QString notYetAvailableText();

/// What a button or menu item whose window is still to come does: it warns
/// notYetAvailableText() (caption "Uyarı") and nothing else.
void notYetAvailable();

} // namespace vexa::core
