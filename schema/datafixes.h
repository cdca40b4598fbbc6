#pragma once

#include "schema/upgradesteps.h"

#include <QString>
#include <QStringList>
#include <QVersionNumber>
#include <functional>
#include <optional>

namespace vexa::schema {

class UpgradeLog;

/// The data fixes around the schema phase: what the dictionary alone cannot
/// carry from one version to the next. The fixes every run makes keep the
/// desktop tiles and the rights in step with a renumbered menu and refresh
/// the planner's statistics; the fixes of later versions come from
/// UpgradeSteps. Each fix runs in a transaction of its own; a fix whose
/// tables the firm lacks (a new firm before its schema) has nothing to do.
class DataFixes
{
public:
    /// `previous` is the firm's version before the run, none for a new firm
    /// (or one whose version cannot be read), which the fixes of later
    /// versions leave alone: it has no old data to convert. `steps` may be
    /// null.
    DataFixes(platform::Database &firm, UpgradeLog &log, std::optional<QVersionNumber> previous,
              const UpgradeSteps *steps);

    /// Before the schema phase, on the old tables and the old menu: every
    /// tile takes the right code of its menu code (tiles of codes the menu
    /// lacks go, but for the "WEB" ones), then the fixes of later versions
    /// for that phase. A failure of the first is logged and the run goes on.
    /// The answer is the failure of a fix of a later version ("<name>:
    /// <error>", the fixes after it not run), after which the run must stop,
    /// since the schema phase would drop what that fix was to carry over;
    /// none when they all ran.
    std::optional<QString> SurumOncesiDuzelt();

    /// After the copy and the seeds, on the new menu: tiles whose right code
    /// no menu row opens go, and a tile whose menu code no longer carries
    /// its right code moves to the first menu code that does (or goes, when
    /// its user has a tile there); rows only for the rights editor
    /// (YTKONLY "E") open nothing. Menu and action rights of modules the
    /// menu lacks go; the statistics are refreshed; then the fixes of later
    /// versions for that phase. Failures as for SurumOncesiDuzelt.
    std::optional<QString> SurumSonrasiDuzelt();

private:
    std::optional<QString> runLaterFixes(UpgradeSteps::Phase phase);
    void alwaysFix(const QString &name, const QStringList &tables, const std::function<void()> &work);

    platform::Database &m_firm;
    UpgradeLog &m_log;
    std::optional<QVersionNumber> m_previous;
    const UpgradeSteps *m_steps;
};

} // namespace vexa::schema
