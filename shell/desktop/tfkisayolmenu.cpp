/*
 * Runs the desktop window: it reads the user's stored tiles into the layout of the tile widget,
 * puts live counts into the counter tiles, and passes clicks, keys and the popup menu on to the
 * host or the tile editor. MasterShow sets colour and pictures and then builds the tiles; later
 * redraws go through u4menu_show, which stores a dragged arrangement before it clears the layout.
 * The session's DesktopWindow slot points to the open desktop, so that the free functions at the
 * end can reach it.
 */
#include "shell/desktop/tfkisayolmenu.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/sqlcondition.h"
#include "shell/desktop/desktopcounters.h"
#include "shell/desktop/desktophost.h"
#include "shell/desktop/desktoptiles.h"
#include "shell/desktop/desktopwindow.h"
#include "shell/desktop/tfmenubnt.h"
#include "shell/desktop/tiledesktop.h"
#include "shell/desktop/tilegeometry.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <array>

namespace vexa::shell {

namespace {

constexpr const char *NewLoginCode = "3503";
constexpr const char *ExitCode = "3501";

} // namespace

struct Tfkisayolmenu::Private
{
    Private(core::Session &s, DesktopHost &h)
        : session(s)
        , host(h)
    {
    }

    core::Session &session;
    DesktopHost &host;
    QList<QImage> pngResim80;
    /// The tile the popup menu works on.
    QString menuCode;
    /// Whose tiles are shown: the arrangement is stored only for them.
    QString shownUser;
    QString shownFirm;
    /// A tile was dragged since the tiles were built.
    bool moved = false;

    // False before the first build, while shownUser is still empty, and after the session has
    // changed its user or firm. Saving writes to the rows of the session's current user, so
    // without this test one user's places would land on another's tiles.
    bool showsSessionUser() const
    {
        return !shownUser.isEmpty() && shownUser == session.KullaniciKodu && shownFirm == session.AktifFirma;
    }
};

Tfkisayolmenu::Tfkisayolmenu(core::Session &session, DesktopHost &host, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session, host))
{
    setObjectName(QStringLiteral("fkisayolmenu"));
    setWindowTitle(QStringLiteral("Vexa Masaüstü"));
    resize(1000, 640);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    actionBar = new QToolBar(this);
    actionBar->setObjectName(QStringLiteral("actionBar"));
    tcaMenu = actionBar->addAction(QStringLiteral("Diğer Firmalar"));
    tcaMenu->setObjectName(QStringLiteral("tcaMenu"));
    tcaExit = actionBar->addAction(QStringLiteral("Çıkış"));
    tcaExit->setObjectName(QStringLiteral("tcaExit"));
    layout->addWidget(actionBar);

    scrollBox = new QScrollArea(this);
    scrollBox->setObjectName(QStringLiteral("scrollBox"));
    scrollBox->setFrameShape(QFrame::NoFrame);
    // The viewport must not fill itself, or the content colour given to the window would not show
    // behind the tiles.
    scrollBox->viewport()->setAutoFillBackground(false);
    dxTileControl1 = new TileDesktop(scrollBox);
    scrollBox->setWidget(dxTileControl1);
    // setWidget paints the tiles' widget in the window colour; the desktop's
    // own colour is to show between and around the tiles.
    dxTileControl1->setAutoFillBackground(false);
    scrollBox->viewport()->installEventFilter(this);
    layout->addWidget(scrollBox, 1);

    ppMenu = new QMenu(this);
    ppMenu->setObjectName(QStringLiteral("ppMenu"));
    ppduzelt = ppMenu->addAction(QStringLiteral("Düzelt"));
    ppduzelt->setObjectName(QStringLiteral("ppduzelt"));
    ppMenu->addSeparator();
    ppIptal = ppMenu->addAction(QStringLiteral("İptal"));
    ppIptal->setObjectName(QStringLiteral("ppIptal"));

    // Wraps a handler so that it runs inside runControlEvent; the `checked` argument of
    // QAction::triggered is dropped on the way.
    const auto handled = [](auto handler) { return [handler] { framework::runControlEvent(handler); }; };
    connect(tcaMenu, &QAction::triggered, this, handled([this] { tcaMenuClick(); }));
    connect(tcaExit, &QAction::triggered, this, handled([this] { tcaExitClick(); }));
    connect(ppduzelt, &QAction::triggered, this, handled([this] { ppduzeltClick(); }));
    connect(ppIptal, &QAction::triggered, this, handled([this] { ppIptalClick(); }));
    dxTileControl1->tileClicked = [this](const QString &code) {
        framework::runControlEvent([this, code] { dxTileControl1Item1Click(code); });
    };
    // The drag is only noted here. The new places are written at the next build or when the window
    // closes.
    dxTileControl1->tileMoved = [this] { d->moved = true; };
    dxTileControl1->contextMenuRequested = [this](const QPoint &at, const QString &code) {
        framework::runControlEvent([this, at, code] { dxTileControl1MouseDown(at, code); });
    };
}

Tfkisayolmenu::~Tfkisayolmenu() = default;

// The pictures are loaded first, so the first build already has them to hand to the tile widget.
void Tfkisayolmenu::MasterShow()
{
    framework::paintInContentColour(d->session, *this);
    imageLoad80(QString());
    u4menu_show();
}

void Tfkisayolmenu::u4menu_show()
{
    // The layout still holds the dragged places at this point and is cleared below, so they have
    // to be stored before the rows are read again. If the session has changed its user or firm
    // meanwhile, the drag is dropped.
    if (d->moved && d->showsSessionUser())
        u4menu_save();
    d->moved = false;
    // Runs before the rows are read, so that first tiles added here appear in this same build. The
    // desktop callback stays empty for that reason: the tiles are about to be read anyway.
    addDefaultTiles(d->session, {.sideMenu = [this] { d->host.yanmenurefresh(); }, .desktop = {}});

    TileLayout &layout = dxTileControl1->tiles();
    layout.clear();
    const QString pictureFolder = QDir(d->session.ExeYolu).filePath(QStringLiteral("resim"));
    // Each count is read once, however many tiles show it.
    std::array<std::optional<QString>, 3> counts;
    // `row` is a copy, so the count and its font size change what the tile shows and not what is
    // stored.
    for (MenuBtnRow row : desktopRows(d->session)) {
        if (const std::optional<TileCounter> counter = counterOfRight(row.MENU_DEFINE)) {
            std::optional<QString> &count = counts[size_t(*counter)];
            if (!count)
                count = counterValue(d->session, *counter);
            row.MENU_ADI12 = *count;
            row.MENU_FONTSIZE1 = CounterFontSize;
        }
        layout.addTile(row.MENU_GRUP, MenuBtnCreate2(row, pictureFolder));
    }
    // From here on the layout belongs to this user and firm; showsSessionUser compares them before
    // a save.
    d->shownUser = d->session.KullaniciKodu;
    d->shownFirm = d->session.AktifFirma;
    dxTileControl1->setPictures(d->pngResim80);
    // Comes last because the places and the frame turns are worked out from the finished layout.
    dxTileControl1->rebuild();
}

// Changes only the counter texts inside the present layout, so a dragged arrangement that is not
// stored yet stays as it is. Stopping the animation ends a pass in progress and asks for the
// repaint that shows the new counts; starting it again gives each turning tile a full interval.
void Tfkisayolmenu::MenuBtnRefresh()
{
    dxTileControl1->stopAnimation();
    for (TileCounter counter : {TileCounter::Reminders, TileCounter::Tasks, TileCounter::PhoneNotes}) {
        const QString code = codeOfCounter(counter);
        // A count is read only when its tile is on the desktop.
        if (dxTileControl1->tiles().find(code))
            dxTileControl1->tiles().setSecondLine(code, counterValue(d->session, counter));
    }
    dxTileControl1->startAnimation();
}

void Tfkisayolmenu::MenuBtnDelete(const QString &code, const QString &caption)
{
    if (core::MesajGoster(QLatin1Char('<') + caption + QStringLiteral("> menü adımı silinecek?"), QStringLiteral("Dikkat"),
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    // If this throws, the lines below are skipped, and the side menu and the tiles stay as they
    // were.
    deleteTile(d->session, code);
    d->host.yanmenurefresh();
    // Called from ppIptalClick, `code` refers to a tile inside the layout that this call clears,
    // so nothing after it may use `code`.
    u4menu_show();
}

void Tfkisayolmenu::u4menu_save()
{
    // The qualifier is needed: a plain u4menu_save would find this method, which takes no
    // arguments, and not the free function.
    shell::u4menu_save(d->session, dxTileControl1->tiles().positions());
}

void Tfkisayolmenu::imageLoad80(const QString &folder)
{
    if (std::optional<QList<QImage>> pictures =
            framework::IkonSetiOku(d->session, folder, QStringLiteral("iconset80"), PictureCount)) {
        d->pngResim80 = std::move(*pictures);
        dxTileControl1->setPictures(d->pngResim80);
    }
}

const QList<QImage> &Tfkisayolmenu::pngResim80() const
{
    return d->pngResim80;
}

void Tfkisayolmenu::dxTileControl1Item1Click(const QString &code)
{
    if (code == QLatin1String(NewLoginCode))
        tcaMenuClick();
    else
        d->host.u4fprg(code);
}

void Tfkisayolmenu::tcaMenuClick()
{
    // The login closes this desktop, with the other child windows.
    d->host.requestNewLogin();
}

void Tfkisayolmenu::tcaExitClick()
{
    d->host.u4fprg(QLatin1String(ExitCode));
}

// popup returns at once, so the code is kept for the action that the user triggers later. A click
// beside the tiles brings an empty code, and both items are then disabled.
void Tfkisayolmenu::dxTileControl1MouseDown(const QPoint &globalPos, const QString &code)
{
    d->menuCode = code;
    ppduzelt->setEnabled(!code.isEmpty());
    ppIptal->setEnabled(!code.isEmpty());
    ppMenu->popup(globalPos);
}

void Tfkisayolmenu::ppduzeltClick()
{
    if (d->menuCode.isEmpty())
        return;
    // The two conditions together pick one tile's row: for user "12" and tile "3210", KULNO is
    // "12" and MENU_SIRA is "3210". Passing this window as the sender makes the editor redraw the
    // desktop when it closes.
    MenuBntAc(d->session, false, false,
              platform::SqlCondition::equals(QStringLiteral("KULNO"), d->session.KullaniciKodu)
                  && platform::SqlCondition::equals(QStringLiteral("MENU_SIRA"), d->menuCode),
              QStringLiteral("1"), this);
}

void Tfkisayolmenu::ppIptalClick()
{
    // The tile is looked up again by its code, as the layout may have been rebuilt since the menu
    // opened; if it is gone, nothing happens.
    const DesktopTile *tile = dxTileControl1->tiles().tile(d->menuCode);
    if (!tile)
        return;
    MenuBtnDelete(tile->code, tile->frames.isEmpty() ? QString() : tile->frames.first().text1);
}

void Tfkisayolmenu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        framework::runControlEvent([this] { tcaExitClick(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

// The close is refused unless the host reports a general exit. The places are stored here whether
// or not a tile was dragged, but only while the tiles still belong to the session's user and firm.
void Tfkisayolmenu::closeEvent(QCloseEvent *event)
{
    if (!d->host.lGenelCikis()) {
        event->ignore();
        return;
    }
    if (d->showsSessionUser())
        framework::runControlEvent([this] { u4menu_save(); });
    event->accept();
}

// The resize is only watched: the base returns false, so the viewport still handles the event
// itself. Its height is already the new one here.
bool Tfkisayolmenu::eventFilter(QObject *watched, QEvent *event)
{
    // The groups go on to the right; their columns fill the view's height.
    if (watched == scrollBox->viewport() && event->type() == QEvent::Resize)
        dxTileControl1->setColumnRows(TileGeometry::columnRowsFor(scrollBox->viewport()->height()));
    return QWidget::eventFilter(watched, event);
}

void kisayolmenuAc(core::Session &session)
{
    DesktopWindow &window = session.slot<DesktopWindow>();
    if (!window.host)
        return;
    // The pointer turns null when the window is destroyed, so a later call then opens a new
    // desktop. The open one is activated only if its parent is an MDI subwindow inside an area.
    if (window.desktop) {
        window.desktop->u4menu_show();
        if (auto *tab = qobject_cast<QMdiSubWindow *>(window.desktop->parentWidget()))
            if (QMdiArea *area = tab->mdiArea())
                area->setActiveSubWindow(tab);
        return;
    }
    auto *desktop = new Tfkisayolmenu(session, *window.host);
    framework::openChildWindow(desktop);
    window.desktop = desktop;
    desktop->MasterShow();
}

void MenuBtnRefresh(core::Session &session)
{
    if (Tfkisayolmenu *desktop = session.slot<DesktopWindow>().desktop)
        desktop->MenuBtnRefresh();
}

} // namespace vexa::shell
