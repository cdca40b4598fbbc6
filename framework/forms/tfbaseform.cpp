#include "framework/forms/tfbaseform.h"

#include "framework/skin/skin.h"

#include "core/session/session.h"

#include <QShowEvent>

namespace vexa::framework {

void paintInContentColour(const core::Session &session, QWidget &form)
{
    QPalette colours = form.palette();
    colours.setColor(QPalette::Window, toQColor(session.slot<Skin>().IcerikRengi));
    form.setPalette(colours);
    form.setAutoFillBackground(true);
}

TfBaseForm::TfBaseForm(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
}

void TfBaseForm::FormShow()
{
    paintInContentColour(m_session, *this);
}

void TfBaseForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window system's shows (a restored minimised window) are not the
    // form being shown.
    if (!event->spontaneous())
        FormShow();
}

} // namespace vexa::framework
