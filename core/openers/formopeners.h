#pragma once

#include "platform/db/sqlcondition.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

class QObject;

namespace vexa::core {

class Session;

/// What a form's opener is called with: the arguments every opener shares
/// (a filter dialog first, a new record, the fixed condition of its list,
/// the page to open, the form that asked) and the ones particular to a
/// form, by name ("DefDeger", "cKodu", "fistipi" …).
struct OpenerCall
{
    Session &session;
    bool lsorgu = false;
    bool lyeni = false;
    // Braced, so that a call written with designated initialisers may leave
    // them out without a warning.
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QObject *sender = nullptr;
    QVariantHash extras{};

    QString extra(const QString &name) const { return extras.value(name).toString(); }
};

/// The forms' openers by name (`koyAc`, `ozelkodAc` …), a part of the
/// application's registry: each subsystem registers the openers of its
/// forms at start-up; the menu and the definition-form dispatcher call
/// them by name. Names are matched exactly. Used on the user-interface
/// thread only.
class FormOpeners
{
public:
    using Opener = std::function<void(const OpenerCall &)>;

    /// Sets the opener of `name`, replacing any earlier one.
    void registerOpener(const QString &name, Opener opener);
    bool hasOpener(const QString &name) const;
    /// Runs the opener of `name`; a form not built yet answers with
    /// notYetAvailable().
    void open(const QString &name, const OpenerCall &call) const;

private:
    QHash<QString, Opener> m_openers;
};

} // namespace vexa::core
