#pragma once

#include <QString>

class QAction;
class QTabWidget;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The two pages of a query window, one shown at a time: the query page,
/// whose exit button closes the window, and the list page, on which the
/// same button reads "Geri" and goes back to the query.
class QueryListPages
{
public:
    /// `exitCaption` is what the exit button reads on the query page.
    QueryListPages(const core::Session &session, QTabWidget &pages, QWidget &query, QWidget &list, QAction &exit,
                   QString exitCaption = QStringLiteral("Çıkış"));

    void showQuery();
    void showList();
    bool onQueryPage() const;

private:
    void show(QWidget &page, const QString &exitCaption, int exitImage);

    const core::Session &m_session;
    QTabWidget &m_pages;
    QWidget &m_query;
    QWidget &m_list;
    QAction &m_exit;
    QString m_exitCaption;
};

} // namespace vexa::framework
