/*
 * Gives the lookup windows their shared colour, placement and focus handling. With Placement::Kept
 * the first show reads the stored position and done writes the current one back. The search box
 * belongs to the derived window, which must hand it over before the window shows, because
 * showEvent and passKey use the pointer without testing it.
 */
#include "framework/lookups/lookupwindow.h"

#include "framework/desktop/formpositions.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"

#include "core/session/session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace vexa::framework {

LookupWindow::LookupWindow(core::Session &session, QWidget *parent, Placement placement)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_placement(placement)
{
    setSizeGripEnabled(true);
    QPalette content = palette();
    content.setColor(QPalette::Window, toQColor(session.slot<Skin>().IcerikRengi));
    setPalette(content);
    setAutoFillBackground(true);
}

void LookupWindow::takeContentColour(QWidget &list) const
{
    QPalette colours = list.palette();
    colours.setColor(QPalette::Base, palette().color(QPalette::Window));
    list.setPalette(colours);
}

void LookupWindow::done(int result)
{
    // The geometry is taken before QDialog::done hides the window; a window that is not visible
    // has nothing to save.
    if (m_placement == Placement::Kept && isVisible()) {
        runControlEvent([this] { FormPozisyonYaz(m_session, objectName(), QString(), y(), x(), width(), height()); });
    }
    QDialog::done(result);
}

bool LookupWindow::movesRows(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

void LookupWindow::passKey(QWidget *list, int key, Qt::KeyboardModifiers modifiers)
{
    list->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    // sendEvent delivers at once, so both events can live on the stack and the list has moved
    // before the focus returns.
    QApplication::sendEvent(list, &press);
    QApplication::sendEvent(list, &release);
    m_searchBox->setFocus();
    m_searchBox->end(false);
}

void LookupWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_placement == Placement::Kept && !m_positioned) {
        // Set before the read, so a read that fails is not tried again on the next show.
        m_positioned = true;
        runControlEvent([this] { FormPozisyonOku(m_session, *this, QString()); });
    }
    m_searchBox->setFocus();
}

} // namespace vexa::framework
