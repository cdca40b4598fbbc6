#pragma once

#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// What a firm says of its version, as the version check reads it.
struct FirmVersionState
{
    /// SERVIS exists and holds its row; a firm without is new.
    bool servis = false;
    QString VERSNO;
    QString URUNKODU;
    QString SURUMDEG;
    /// Another program's upgrade run holds the firm's upgrade lock now.
    bool upgradeRunning = false;
};

/// What the version check makes of a firm.
enum class VersionVerdict {
    /// The firm is at this program's version.
    GoOn,
    /// A new firm, or an older one: the upgrade window.
    Upgrade,
    /// A run broke off (marker "E", no run at work) and the administrator
    /// logged in: asked whether to run it again.
    AskRestart,
    /// "Ürün kodu uyuşmazlığı\r\n\r\nDevam edemezsiniz"
    WrongProduct,
    /// "Sürüm uyuşmazlığı\r\n\r\nDevam edemezsiniz": a newer program's firm.
    Newer,
    /// "Önce Sürüm 7 son sürümüne geçiniz": below the oldest upgradable
    /// version, or no version at all.
    TooOld,
    /// "Şu an sürüm değişikliği yapılıyor programa giremezsiniz"
    UpgradeRunning,
    /// A run broke off and another user logged in: only the administrator
    /// may run it again.
    Unfinished,
};

/// The decision of the version check for `user` (the logged-in user's
/// code). Versions compare as numbers part by part; a blank or malformed
/// VERSNO is below the oldest upgradable one. An upgrade at work keeps
/// everyone out of a firm that is not at this program's version; the marker
/// without a run at work is a run that broke off.
VersionVerdict surumKarari(const FirmVersionState &state, const QString &user);

/// The state of `firm`: its SERVIS row (a missing column reads as blank)
/// and whether its upgrade lock is held elsewhere. Throws DbError.
FirmVersionState firmVersionState(platform::Database &firm);

/// Shows the upgrade window modally; true when the upgrade finished.
using UpgradeWindow = std::function<bool(core::Session &session)>;

/// Whether the firm the session is connected to fits this program (step 10
/// of the start-up): a refusal shows its one message (caption "Uyarı") and
/// answers false, the start-up then ends the program. A firm to upgrade
/// goes through `upgrade`, the answer is its answer; the administrator is
/// asked "Yarım kalmış bir sürüm güncellemesi var. Güncelleme yeniden
/// başlatılsın mı?" first when a run broke off. Throws DbError.
bool surum_kontrol(core::Session &session, const UpgradeWindow &upgrade);
/// The same with the upgrade window Tfsurumdegis (SurumDegisAc).
bool surum_kontrol(core::Session &session);

} // namespace vexa::shell
