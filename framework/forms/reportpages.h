#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QAction;
class QKeyEvent;
class QTabWidget;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The two pages of a list report window, the conditions and the result,
/// of which one shows at a time. Showing the result disables the list
/// button, enables the result's own buttons (report, export, save …) and
/// turns the exit button into "Geri" (image 34); going back restores the
/// conditions, the list button, the exit button's caption and image, and
/// disables the result's buttons again. The widgets belong to the window.
class ReportPages
{
public:
    ReportPages(const core::Session &session, QTabWidget &pages, QWidget &query, QWidget &list, QAction &listButton,
                QAction &exitButton);

    /// The buttons that work on the result only.
    void setListActions(const QList<QAction *> &actions);

    void showQuery();
    void showList();
    bool showsQuery() const;

    /// The window's keys: Esc runs the exit button, Enter on the conditions
    /// runs the list button. Returns whether the key was one of them.
    bool keyPressed(const QKeyEvent &key);

private:
    void show(QWidget &page, QWidget &other);

    const core::Session &m_session;
    QTabWidget &m_pages;
    QWidget &m_query;
    QWidget &m_list;
    QAction &m_listButton;
    QAction &m_exitButton;
    QString m_exitText;
    QIcon m_exitIcon;
    QList<QAction *> m_listActions;
};

} // namespace vexa::framework
