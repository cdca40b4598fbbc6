#pragma once

#include <QList>
#include <QString>

class QAction;
class QTabWidget;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// The two pages of an account list report, one visible at a time: the
/// conditions, where "Liste" runs the list and the exit button closes the
/// window, and the list, where the exit button reads "Geri" and goes back.
/// The list's own buttons work on the list page only.
class ListReportPages
{
public:
    /// `exitCaption` is the exit button's caption on the conditions page.
    ListReportPages(const core::Session &session, QTabWidget &pages, QWidget &query, QWidget &list, QAction &liste,
                    QAction &exit, const QString &exitCaption, QList<QAction *> listButtons);

    /// The conditions page alone: "Liste" enabled, the list's buttons not,
    /// the exit button with its own caption (image 0).
    void showQuery();
    /// The list page alone: "Liste" disabled, the list's buttons enabled,
    /// the exit button "Geri" (image 34).
    void showList();
    bool onQuery() const;

private:
    void show(QWidget &page);
    void setExit(const QString &caption, int image);

    const core::Session &m_session;
    QTabWidget &m_pages;
    QWidget &m_query;
    QWidget &m_list;
    QAction &m_liste;
    QAction &m_exit;
    QString m_exitCaption;
    QList<QAction *> m_listButtons;
};

} // namespace vexa::accounts
