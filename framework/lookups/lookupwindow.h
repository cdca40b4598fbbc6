#pragma once

#include <QDialog>

class QIcon;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// What the modal lookup windows share: the search box has the focus when
/// the window shows, the window's position and size are restored on the
/// first show and saved when it closes (by its object name) unless the
/// window is placed freely, and the keys
/// that move rows, typed into the search box, go to the list. The window
/// takes the content colour and can be resized; its toolbars keep the
/// platform's look.
class LookupWindow : public QDialog
{
public:
    void done(int result) override;

protected:
    enum class Placement { Kept, Free };

    LookupWindow(core::Session &session, QWidget *parent, Placement placement = Placement::Kept);

    core::Session &session() const { return m_session; }

    /// Gives a list of the window (a tree) the content colour as its
    /// background.
    void takeContentColour(QWidget &list) const;
    /// The search box; it must be set before the window shows.
    void setSearchBox(QLineEdit *box) { m_searchBox = box; }

    /// Up, Down, Page Up and Page Down: the keys the search box passes on.
    static bool movesRows(int key);
    /// Presses and releases the key on `list`, then gives the focus back to
    /// the search box with the caret at its end.
    void passKey(QWidget *list, int key, Qt::KeyboardModifiers modifiers);

    void showEvent(QShowEvent *event) override;

private:
    core::Session &m_session;
    QLineEdit *m_searchBox = nullptr;
    Placement m_placement;
    bool m_positioned = false;
};

} // namespace vexa::framework
