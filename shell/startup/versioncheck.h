#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// Whether the firm's database fits this program: its SERVIS.VERSNO must be
/// the program's schema version. A database without SERVIS, or of another
/// version, is refused with "Sürüm uyuşmazlığı\r\n\r\nDevam edemezsiniz"
/// (caption "Uyarı"), and the start-up ends the program. The upgrade of an
/// older database comes with the upgrade window.
bool surum_kontrol(core::Session &session);

} // namespace vexa::shell
