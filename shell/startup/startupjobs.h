#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The modules' start-up jobs, a part of the application's registry: they
/// run once a user has logged in and the session stands. The start-up's own
/// steps come first, in their order whatever the order of registration, each
/// only when the firm's parameters ask for it:
///
/// | Step             | Runs when                                                   |
/// |------------------|-------------------------------------------------------------|
/// | "OTOKURAL"       | parameter OTOKURAL is "E" (the day's exchange rates)         |
/// | "UyariOlustur"   | always (the user's reminders)                               |
/// | "kisayolmenuAc"  | always (the tile desktop)                                   |
/// | "UyariKontrol"   | always (the unread reminders)                               |
/// | "KARALST_GRP"    | the user's KULLAN.GRUPKOD is set and equals KARALST_GRP      |
/// | "BAKIMPASIF"     | parameter BAKIMPASIF is "E" (expired maintenance contracts)  |
/// | "SISDURUM"       | parameter SISDURUM is "E" (the device states)                |
///
/// A step nobody registered does nothing. A job under another name runs
/// after them, always, in the order registered.
class StartupJobs
{
public:
    using Job = std::function<void(core::Session &)>;

    void add(const QString &name, Job job);
    /// The names registered, in the order they run.
    QStringList names() const;
    void runAll(core::Session &session) const;

private:
    QList<std::pair<QString, Job>> m_jobs;
};

} // namespace vexa::shell
