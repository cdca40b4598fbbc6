/*
 * Switches an account report between its conditions page and its list page, changing the tabs, the
 * exit button and the other buttons together. It keeps references to widgets and actions it does
 * not own, so they must outlive it. No page is chosen until showQuery or showList is called, and
 * onQuery asks the tab widget instead of keeping a flag.
 */
#include "accounts/listreportpages.h"

#include "core/session/session.h"
#include "framework/skin/skin.h"

#include <QAction>
#include <QTabWidget>

namespace vexa::accounts {

ListReportPages::ListReportPages(const core::Session &session, QTabWidget &pages, QWidget &query, QWidget &list,
                                 QAction &liste, QAction &exit, const QString &exitCaption, QList<QAction *> listButtons)
    : m_session(session)
    , m_pages(pages)
    , m_query(query)
    , m_list(list)
    , m_liste(liste)
    , m_exit(exit)
    , m_exitCaption(exitCaption)
    , m_listButtons(std::move(listButtons))
{
}

void ListReportPages::showQuery()
{
    setExit(m_exitCaption, 0);
    show(m_query);
    for (QAction *button : m_listButtons)
        button->setEnabled(false);
    m_liste.setEnabled(true);
}

void ListReportPages::showList()
{
    setExit(QStringLiteral("Geri"), 34);
    show(m_list);
    for (QAction *button : m_listButtons)
        button->setEnabled(true);
    m_liste.setEnabled(false);
}

bool ListReportPages::onQuery() const
{
    return m_pages.currentWidget() == &m_query;
}

void ListReportPages::show(QWidget &page)
{
    const int shown = m_pages.indexOf(&page);
    for (int i = 0; i < m_pages.count(); ++i)
        m_pages.setTabVisible(i, i == shown);
    // Selected after the loop, since hiding the current tab can make the tab widget move to
    // another one.
    m_pages.setCurrentIndex(shown);
}

void ListReportPages::setExit(const QString &caption, int image)
{
    m_exit.setText(caption);
    m_exit.setIconText(caption);
    m_exit.setIcon(m_session.slot<framework::Skin>().icon24(image));
}

} // namespace vexa::accounts
