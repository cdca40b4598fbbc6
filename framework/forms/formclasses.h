#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The forms other code creates by their class name ("Tfkartoteks",
/// "TFKURR" …), a part of the application's registry: each subsystem
/// registers a factory per form class at start-up; FormSinifAc makes a new
/// form from it on every call. Names are matched exactly.
class FormClasses
{
public:
    /// Makes a new form, parentless; FormSinifAc shows it and lets it go.
    using Factory = std::function<QWidget *(core::Session &)>;

    /// Sets the factory of `name`, replacing any earlier one.
    void registerClass(const QString &name, Factory factory);
    bool hasClass(const QString &name) const;
    /// A new form of class `name`, or nullptr for a class nobody registered.
    QWidget *create(const QString &name, core::Session &session) const;

private:
    QHash<QString, Factory> m_factories;
};

/// Whether FormSinifAc waits for the form to close.
enum class FormModality { Modeless, Modal };

/// Creates a new form of class `formClass` (it never looks for an open one).
/// Modeless: the form opens as a tab of the main window and the call
/// returns; the form frees itself when closed. Modal: the form blocks the
/// program until it closes and is freed then. A class not registered yet
/// answers notYetAvailable().
void FormSinifAc(core::Session &session, const QString &formClass, FormModality modality);

} // namespace vexa::framework
