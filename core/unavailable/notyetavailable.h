#pragma once

namespace vexa::core {

/// What a button or menu item whose window is still to come does: it warns
/// "Bu bölüm henüz kullanılamıyor" (caption "Uyarı") and nothing else.
void notYetAvailable();

} // namespace vexa::core
