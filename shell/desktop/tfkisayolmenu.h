#pragma once

#include <QImage>
#include <QList>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QScrollArea;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

class DesktopHost;
class TileDesktop;

/// The user's desktop of tiles, "Vexa Masaüstü": a child window of the main
/// window from the start-up to the end of the session. Each tile runs its
/// menu code; the tiles of the reminders, tasks and phone notes show their
/// counts; the user arranges the tiles by dragging, which is stored when
/// the desktop closes, and that it does only while the main window closes
/// its children (shutdown or a new login).
class Tfkisayolmenu : public QWidget
{
public:
    /// The point size of the counters on their tiles.
    static constexpr int CounterFontSize = 13;
    static constexpr int PictureCount = 204;

    Tfkisayolmenu(core::Session &session, DesktopHost &host, QWidget *parent = nullptr);
    ~Tfkisayolmenu() override;

    /// The content colour, the 80-pixel pictures, the tiles.
    void MasterShow();
    /// Builds every tile anew from the user's stored ones, after giving a
    /// user without any the first tiles. An arrangement dragged since the
    /// last build is stored first, so that a redraw after a tile was added,
    /// edited or deleted keeps it.
    void u4menu_show();
    /// Writes the counts into the tiles "3210", "3212" and "3214".
    void MenuBtnRefresh();
    /// Asks "<caption> menü adımı silinecek?" and deletes tile `code` on
    /// "Evet", then reads the side menu and the tiles again. A failed delete
    /// throws DbError, which the handler shows.
    void MenuBtnDelete(const QString &code, const QString &caption);
    /// Stores the tiles' places (shell::u4menu_save).
    void u4menu_save();
    /// Loads the 80-pixel pictures "0.png" … "203.png" of `folder`, or when
    /// it is empty of the first "iconset80" found beside the program or in
    /// a data folder; without "0.png" the pictures stay.
    void imageLoad80(const QString &folder);
    const QList<QImage> &pngResim80() const;

    /// A tile's click: "3503" asks for a new login, any other code runs.
    void dxTileControl1Item1Click(const QString &code);
    /// "Diğer Firmalar": a new login.
    void tcaMenuClick();
    /// "Çıkış" and Esc: the program's exit ("3501").
    void tcaExitClick();
    /// The right button on the tiles: the popup menu at `globalPos`, its
    /// items working on tile `code` (none when empty).
    void dxTileControl1MouseDown(const QPoint &globalPos, const QString &code);
    /// "Düzelt": the tile's editor on its row.
    void ppduzeltClick();
    /// "İptal": MenuBtnDelete of the tile.
    void ppIptalClick();

    TileDesktop *dxTileControl1;
    QScrollArea *scrollBox;
    QToolBar *actionBar;
    QAction *tcaMenu;
    QAction *tcaExit;
    QMenu *ppMenu;
    QAction *ppduzelt;
    QAction *ppIptal;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    /// The tiles' columns take the height of the desktop's view.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the session's desktop in the main window (the session's
/// DesktopWindow host); one already open is built anew and brought to the
/// front. Without a main window nothing opens.
void kisayolmenuAc(core::Session &session);

/// The counters of the session's desktop, when one is open; the lists of
/// reminders, tasks and phone notes call it whenever they read their rows.
void MenuBtnRefresh(core::Session &session);

} // namespace vexa::shell
