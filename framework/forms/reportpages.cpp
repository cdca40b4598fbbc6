/*
 * Switches a list report window between its conditions page and its result page. showQuery and
 * showList both go through show, which swaps the visible tab and the enabled buttons, and then
 * dress the exit button. The page showing is not stored but read from the tab widget, so
 * setListActions and keyPressed follow it.
 */
#include "framework/forms/reportpages.h"

#include "core/session/session.h"
#include "framework/skin/skin.h"

#include <QAction>
#include <QKeyEvent>
#include <QTabWidget>

namespace vexa::framework {

ReportPages::ReportPages(const core::Session &session, QTabWidget &pages, QWidget &query, QWidget &list,
                         QAction &listButton, QAction &exitButton)
    : m_session(session)
    , m_pages(pages)
    , m_query(query)
    , m_list(list)
    , m_listButton(listButton)
    , m_exitButton(exitButton)
    , m_exitText(exitButton.text())
    , m_exitIcon(exitButton.icon())
{
}

void ReportPages::setListActions(const QList<QAction *> &actions)
{
    m_listActions = actions;
    // Brings the buttons in line with the page already showing, since show could not switch them
    // before they were handed over.
    for (QAction *action : actions)
        action->setEnabled(!showsQuery());
}

void ReportPages::show(QWidget &page, QWidget &other)
{
    // The wanted tab is shown and made current before the other is hidden; hiding the current tab
    // first would let QTabWidget pick a page itself.
    m_pages.setTabVisible(m_pages.indexOf(&page), true);
    m_pages.setCurrentWidget(&page);
    m_pages.setTabVisible(m_pages.indexOf(&other), false);
    const bool query = &page == &m_query;
    m_listButton.setEnabled(query);
    for (QAction *action : std::as_const(m_listActions))
        action->setEnabled(!query);
}

void ReportPages::showQuery()
{
    show(m_query, m_list);
    m_exitButton.setText(m_exitText);
    m_exitButton.setIconText(m_exitText);
    m_exitButton.setIcon(m_exitIcon);
}

void ReportPages::showList()
{
    show(m_list, m_query);
    m_exitButton.setText(QStringLiteral("Geri"));
    m_exitButton.setIconText(QStringLiteral("Geri"));
    m_exitButton.setIcon(m_session.slot<Skin>().icon24(34));
}

bool ReportPages::showsQuery() const
{
    return m_pages.currentWidget() == &m_query;
}

bool ReportPages::keyPressed(const QKeyEvent &key)
{
    if (key.key() == Qt::Key_Escape) {
        m_exitButton.trigger();
        return true;
    }
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && showsQuery()) {
        m_listButton.trigger();
        return true;
    }
    return false;
}

} // namespace vexa::framework
