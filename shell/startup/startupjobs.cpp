/*
 * Runs the registered start-up jobs in the fixed order of a step table, each step behind a gate.
 * add() keeps the list sorted by step position, which lets runAll() walk it once and read a gate
 * only where the position changes. Names outside the table share the position after the last step
 * and have no gate.
 */
#include "shell/startup/startupjobs.h"

#include "core/dictionary/valuelookup.h"
#include "core/parameters/flagparameter.h"
#include "core/parameters/parameters.h"
#include "core/session/session.h"

#include <algorithm>

namespace vexa::shell {

namespace {

bool parameterIsE(core::Session &session, const QString &key)
{
    return core::FlagParameter{key}.read(session);
}

/// The black-list check is for the one user group the parameter names.
bool userInParameterGroup(core::Session &session, const QString &key)
{
    const QString group = core::DegerAl(session, QStringLiteral("KULLAN"), QStringLiteral("GRUPKOD"),
                                        platform::SqlCondition::equals(QStringLiteral("KNO"), session.KullaniciKodu))
                              .trimmed();
    // Without the test for an empty group, a user without one would match a blank parameter.
    return !group.isEmpty() && group == core::parameterText(session, key, core::StoredText::Trimmed);
}

enum class Gate { Always, ParameterIsE, UserInParameterGroup };

struct Step
{
    const char *name;
    Gate gate;
};

// The order of the rows is the running order. For a gated step the name is also the key of the
// parameter its gate reads, so renaming a row changes both.
const Step Steps[] = {
    {"OTOKURAL", Gate::ParameterIsE},
    {"UyariOlustur", Gate::Always},
    {"kisayolmenuAc", Gate::Always},
    {"UyariKontrol", Gate::Always},
    {"KARALST_GRP", Gate::UserInParameterGroup},
    {"BAKIMPASIF", Gate::ParameterIsE},
    {"SISDURUM", Gate::ParameterIsE},
};
constexpr int OtherJobs = int(std::size(Steps));

/// The position a job runs at: its step's, or after every step.
int positionOf(const QString &name)
{
    // The name must match exactly, letter case included: "UyariKontrol" gives 3, while
    // "uyarikontrol" gives 7, the position of the other jobs.
    const auto step = std::find_if(std::begin(Steps), std::end(Steps),
                                   [&](const Step &s) { return name == QLatin1String(s.name); });
    return int(step - std::begin(Steps));
}

bool opens(core::Session &session, int position)
{
    // Must come before the table is read: this position is one past its last row.
    if (position == OtherJobs)
        return true;
    const Step &step = Steps[position];
    const QString key = QLatin1String(step.name);
    switch (step.gate) {
    case Gate::Always:
        return true;
    case Gate::ParameterIsE:
        return parameterIsE(session, key);
    case Gate::UserInParameterGroup:
        return userInParameterGroup(session, key);
    }
    return false;
}

} // namespace

void StartupJobs::add(const QString &name, Job job)
{
    // Kept in running order: by step, then in the order registered.
    const int position = positionOf(name);
    // Stops at the first job of a later step, so equals keep their order: with jobs at 1, 3 and 7,
    // a new one at 3 lands between 3 and 7.
    const auto after = std::find_if(m_jobs.begin(), m_jobs.end(),
                                    [&](const auto &job) { return positionOf(job.first) > position; });
    m_jobs.insert(after, {name, std::move(job)});
}

QStringList StartupJobs::names() const
{
    QStringList names;
    for (const auto &job : m_jobs)
        names << job.first;
    return names;
}

void StartupJobs::runAll(core::Session &session) const
{
    // A step's gate is read once, however many jobs it has.
    int position = -1;
    // No job has position -1, so the first one always has its gate read.
    bool open = false;
    for (const auto &job : m_jobs) {
        if (const int next = positionOf(job.first); next != position) {
            position = next;
            open = opens(session, position);
        }
        // Nothing is caught here: a job that throws keeps the later ones from running.
        if (open)
            job.second(session);
    }
}

} // namespace vexa::shell
