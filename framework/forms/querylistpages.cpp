/*
 * Switches a tab widget between two pages and relabels one shared exit action to suit the page
 * shown; the tab widget itself is the only record of which page is current.
 */
#include "framework/forms/querylistpages.h"

#include "framework/skin/skin.h"

#include "core/session/session.h"

#include <QAction>
#include <QTabWidget>

namespace vexa::framework {

namespace {

constexpr int ExitImage = 0;
constexpr int BackImage = 34;

} // namespace

QueryListPages::QueryListPages(const core::Session &session, QTabWidget &pages, QWidget &query, QWidget &list,
                               QAction &exit, QString exitCaption)
    : m_session(session)
    , m_pages(pages)
    , m_query(query)
    , m_list(list)
    , m_exit(exit)
    , m_exitCaption(std::move(exitCaption))
{
}

void QueryListPages::showQuery()
{
    show(m_query, m_exitCaption, ExitImage);
}

void QueryListPages::showList()
{
    show(m_list, QStringLiteral("Geri"), BackImage);
}

bool QueryListPages::onQueryPage() const
{
    return m_pages.currentWidget() == &m_query;
}

void QueryListPages::show(QWidget &page, const QString &exitCaption, int exitImage)
{
    m_exit.setText(exitCaption);
    m_exit.setIconText(exitCaption);
    m_exit.setIcon(m_session.slot<Skin>().icon24(exitImage));
    // Hiding the current tab makes Qt choose another one, so the wanted page is made visible and
    // current before the other page is hidden.
    m_pages.setTabVisible(m_pages.indexOf(&page), true);
    m_pages.setCurrentWidget(&page);
    QWidget &other = &page == &m_query ? m_list : m_query;
    m_pages.setTabVisible(m_pages.indexOf(&other), false);
}

} // namespace vexa::framework
