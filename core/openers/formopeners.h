#pragma once

#include "platform/db/sqlcondition.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QObject;

namespace vexa::core {

class Session;

/// What a form's opener is called with: the arguments every opener shares
/// (a filter dialog first, a new record, the fixed condition of its list,
/// the page to open, the form that asked) and the ones particular to a
/// form, by the names of the opener's parameters ("DefDeger", "cKodu",
/// "fistipi" …). The opener reads them into its argument struct
/// (`fromCall`, through OpenerArguments), which refuses a name it does not
/// know.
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
    /// The opener's name, which FormOpeners::open sets; the refusal of an
    /// unknown argument names it.
    QString opener{};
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
    /// Sets `open` as the opener of `name`, called with its argument struct
    /// as `Arguments::fromCall` reads it from the call.
    template<typename Arguments, typename Result>
    void registerOpener(const QString &name, Result (*open)(Session &, const Arguments &))
    {
        registerOpener(name, Opener([open](const OpenerCall &call) { open(call.session, Arguments::fromCall(call)); }));
    }
    /// Sets `open`, which takes nothing from the call, as the opener of
    /// `name`: a call that names an argument is refused.
    template<typename Result>
    void registerOpener(const QString &name, Result (*open)(Session &))
    {
        registerOpener(name, Opener([open](const OpenerCall &call) {
                           refuseArguments(call);
                           open(call.session);
                       }));
    }

    bool hasOpener(const QString &name) const;
    /// The names registered, sorted.
    QStringList names() const;
    /// Runs the opener of `name` (naming it in the call); a form not built
    /// yet answers with notYetAvailable().
    void open(const QString &name, const OpenerCall &call) const;

private:
    static void refuseArguments(const OpenerCall &call);

    QHash<QString, Opener> m_openers;
};

} // namespace vexa::core
