#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class InstallationSettings;
class Session;
} // namespace vexa::core

/// The e-shop bridge's transfers (docs/edocuments.md, "The e-shop bridge"),
/// headless: the window's buttons and the batch switches run them alike.
namespace vexa::edocuments::eshop {

/// What one transfer ended with: the text the log got and, when the bridge
/// answered, the memo shows.
struct IdeaSoftOutcome
{
    bool succeeded = false;
    /// The bridge answered (a failed call leaves the memo as it was).
    bool answered = false;
    QString text;
};

/// Appends `text` to the month's bridge log, Log/IdeaSoftLog<yyyymm>.txt
/// under `dataFolder`; logging never stops a transfer.
void IdeaSoftLogYaz(const QString &dataFolder, const QString &text);

/// Whether `cfnTip` is the tag of a transfer: "SB" stock balances, "SK"
/// stock cards, "SI" orders.
bool isIdeaSoftTransfer(const QString &cfnTip);

/// One call of the transfer `cfnTip` names for the firm `cfKodu` on the
/// installation's bridge, logged: "-SB aktarım" when the bridge says it
/// succeeded, else "Hata:(sbAktar) " and its message, or the failure of the
/// call (no connection, a time-out, a fault, an answer it cannot read).
/// Nothing is retried. Another `cfnTip` is a program fault (LogicError).
IdeaSoftOutcome runIdeaSoftTransfer(const core::InstallationSettings &installation, const QString &dataFolder,
                                    const QString &cfnTip, const QString &cfKodu);

/// The batch switch of the transfer `cfnTip`: the firm code is the first of
/// `arguments`; without one the log says so. Needs no window and no
/// database, only the installation's settings and the data folder; ends 0
/// when the transfer succeeded, else BatchFailed.
int ideaSoftBatch(core::Session &session, const QString &cfnTip, const QStringList &arguments);
inline constexpr int BatchFailed = 1;

} // namespace vexa::edocuments::eshop
