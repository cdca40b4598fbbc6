#include "framework/forms/formclasses.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/forms/windowhost.h"

#include <QDialog>
#include <QEventLoop>
#include <QWidget>

namespace vexa::framework {

namespace {

/// Shows `form` blocking the program and frees it once its loop ends.
void showModal(QWidget *form)
{
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        dialog->exec();
        delete dialog;
        return;
    }
    // A plain form has no loop of its own: one runs until the form is gone.
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    loop.exec(QEventLoop::DialogExec);
}

} // namespace

void FormClasses::registerClass(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

bool FormClasses::hasClass(const QString &name) const
{
    return m_factories.contains(name);
}

QWidget *FormClasses::create(const QString &name, core::Session &session) const
{
    const auto factory = m_factories.constFind(name);
    return factory == m_factories.cend() ? nullptr : (*factory)(session);
}

void FormSinifAc(core::Session &session, const QString &formClass, FormModality modality)
{
    QWidget *form = session.registry().part<FormClasses>().create(formClass, session);
    if (!form) {
        core::notYetAvailable();
        return;
    }
    if (modality == FormModality::Modal)
        showModal(form);
    else
        openChildWindow(form);
}

} // namespace vexa::framework
