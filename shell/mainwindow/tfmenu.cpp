#include "shell/mainwindow/tfmenu.h"

#include "core/connection/connection.h"
#include "core/dictionary/valuelookup.h"
#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/dberror.h"
#include "framework/forms/formclasses.h"
#include "shell/desktop/desktopwindow.h"
#include "shell/desktop/tfkisayolmenu.h"
#include "shell/login/loginfrmac.h"
#include "shell/mainwindow/infopanel.h"
#include "shell/mainwindow/messagepoll.h"
#include "shell/mainwindow/selectskin.h"
#include "shell/shellmessages.h"
#include "shell/sidemenu/sidepanel.h"
#include "shell/startup/versioncheck.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>

namespace vexa::shell {

namespace {

/// Opens the program's forms and previews as tabs of the MDI area; closing
/// a tab deletes its window, and a window closing itself takes its tab along.
/// Watches a tab: when it goes after a close asked while it was in front, the
/// tab it was opened from comes to the front (a close the form refuses
/// leaves it where it is).
class ReturnOnClose final : public QObject
{
public:
    ReturnOnClose(QMdiSubWindow *tab, QPointer<QMdiSubWindow> opener)
        : QObject(tab)
        , m_opener(std::move(opener))
    {
    }

    ~ReturnOnClose() override
    {
        if (m_closedInFront && m_opener)
            QTimer::singleShot(0, m_opener.data(), [opener = m_opener] {
                if (opener->mdiArea())
                    opener->mdiArea()->setActiveSubWindow(opener);
            });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            auto *tab = static_cast<QMdiSubWindow *>(watched);
            m_closedInFront = tab->mdiArea() && tab->mdiArea()->activeSubWindow() == tab;
        }
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_opener;
    bool m_closedInFront = false;
};

class MdiHost final : public framework::WindowHost
{
public:
    explicit MdiHost(QMdiArea &area)
        : m_area(area)
    {
    }

    void openChild(QWidget *window) override
    {
        window->setAttribute(Qt::WA_DeleteOnClose);
        const QPointer<QMdiSubWindow> opener = m_area.activeSubWindow();
        QMdiSubWindow *tab = m_area.addSubWindow(window);
        tab->setAttribute(Qt::WA_DeleteOnClose);
        // A form that closes itself is deleted inside its tab; the empty tab
        // goes once the form is gone.
        QObject::connect(window, &QObject::destroyed, tab, &QMdiSubWindow::close, Qt::QueuedConnection);
        // Closing the tab in front brings back the one it was opened from,
        // where the area would show the tab made before it.
        tab->installEventFilter(new ReturnOnClose(tab, opener));
        // In the tabbed view a tab fills the area; shown before the main window
        // is (the start-up desktop), it would otherwise keep its own size.
        tab->showMaximized();
        m_area.setActiveSubWindow(tab);
    }

private:
    QMdiArea &m_area;
};

QTimer *namedTimer(QObject *parent, const char *name)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    return timer;
}

} // namespace

struct Tfmenu::Private
{
    explicit Private(core::Session &s)
        : session(s)
    {
    }

    core::Session &session;
    QMdiArea *mdi = nullptr;
    std::unique_ptr<MdiHost> host;
    InfoPanel *info = nullptr;
    QLabel *firm = nullptr;
    QLabel *user = nullptr;
    QLabel *date = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *timerUniConn = nullptr;
    QTimer *TimerSaat = nullptr;
    QTimer *Timer_kisayolmenu = nullptr;
    StartupSequence startup;
    SidePanel *side = nullptr;
    std::optional<int> programEnd;
    bool lGenelCikis = false;

    void showDate() { date->setText(QLocale(QLocale::Turkish, QLocale::Turkey).toString(session.Bugun, QLocale::ShortFormat)); }
};

Tfmenu::Tfmenu(core::Session &session, QWidget *parent)
    : QMainWindow(parent)
    , d(std::make_unique<Private>(session))
{
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setObjectName(QStringLiteral("fmenu"));
    d->mdi = new QMdiArea(this);
    d->mdi->setObjectName(QStringLiteral("mdiArea"));
    d->mdi->setViewMode(QMdiArea::TabbedView);
    d->mdi->setTabsClosable(true);
    d->mdi->setTabsMovable(true);
    setCentralWidget(d->mdi);
    d->host = std::make_unique<MdiHost>(*d->mdi);
    framework::setWindowHost(d->host.get());

    auto *dock = new QDockWidget(QStringLiteral("Bilgi"), this);
    dock->setObjectName(QStringLiteral("dxDockPanelBilgi"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    d->info = new InfoPanel(session, dock);
    dock->setWidget(d->info);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    // The menu runs its codes through the dispatcher; it reads nothing
    // before the start-up's login.
    d->side = new SidePanel(session, this);
    d->side->setRunCode([this](const QString &code) { u4fprg(code); });
    d->side->setDesktopRedraw([this] {
        if (Tfkisayolmenu *desktop = d->session.slot<DesktopWindow>().desktop)
            desktop->u4menu_show();
    });
    session.slot<DesktopWindow>().host = this;
    addDockWidget(Qt::LeftDockWidgetArea, d->side);
    splitDockWidget(d->side, dock, Qt::Vertical);
    resizeDocks({d->side, dock}, {3, 1}, Qt::Vertical);

    d->firm = new QLabel(this);
    d->user = new QLabel(this);
    d->date = new QLabel(this);
    for (QLabel *label : {d->firm, d->user, d->date})
        statusBar()->addPermanentWidget(label);
    resize(1200, 800);

    d->Timer1 = namedTimer(this, "Timer1");
    connect(d->Timer1, &QTimer::timeout, this, &Tfmenu::Timer1Timer);
    d->timerUniConn = namedTimer(this, "timerUniConn");
    connect(d->timerUniConn, &QTimer::timeout, this, &Tfmenu::timerUniConnTimer);
    d->TimerSaat = namedTimer(this, "TimerSaat");
    d->TimerSaat->setInterval(WorkingDateIntervalMs);
    connect(d->TimerSaat, &QTimer::timeout, this, &Tfmenu::TimerSaatTimer);
    d->Timer_kisayolmenu = namedTimer(this, "Timer_kisayolmenu");
    d->Timer_kisayolmenu->setSingleShot(true);
    connect(d->Timer_kisayolmenu, &QTimer::timeout, this, &Tfmenu::Timer_kisayolmenuTimer);
}

Tfmenu::~Tfmenu()
{
    DesktopWindow &desktop = d->session.slot<DesktopWindow>();
    if (desktop.host == this)
        desktop.host = nullptr;
    if (&framework::windowHost() == d->host.get())
        framework::setWindowHost(nullptr);
}

QMdiArea *Tfmenu::mdiArea() const
{
    return d->mdi;
}

InfoPanel *Tfmenu::infoPanel() const
{
    return d->info;
}

void Tfmenu::u4fprg(const QString &cfn)
{
    dispatchMenuCode(d->session, *this, cfn);
}

void Tfmenu::setStartupSequence(StartupSequence sequence)
{
    d->startup = std::move(sequence);
}

StartupServices Tfmenu::startupServices()
{
    StartupServices services;
    services.stopTimers = [this] {
        for (QTimer *timer : {d->Timer1, d->timerUniConn, d->TimerSaat, d->Timer_kisayolmenu})
            timer->stop();
    };
    services.login = [this] { LoginFrmAc(d->session, d->mdi, &d->lGenelCikis); };
    services.startClock = [this] { d->TimerSaat->start(WorkingDateIntervalMs); };
    services.selectSkin = [this](int nSelect) { SelectSkin(nSelect); };
    services.versionCheck = [this] { return surum_kontrol(d->session); };
    services.yanmenurefresh = [this](const QString &search) { d->side->yanmenurefresh(search); };
    services.ppYeniDoldur = [this] { d->side->ppYeniDoldur(); };
    services.setCaption = [this](const QString &caption) { setWindowTitle(caption); };
    services.setMessagePoll = [this](bool enabled, int intervalMs) {
        d->Timer1->setInterval(intervalMs);
        if (enabled)
            d->Timer1->start();
        else
            d->Timer1->stop();
    };
    services.startKeepAlive = [this](int intervalMs) {
        d->timerUniConn->stop();
        d->timerUniConn->start(intervalMs);
    };
    services.showInformation = [this](const InformationTexts &texts) {
        d->info->setTexts(texts);
        d->firm->setText(d->session.AktifFirma);
        d->user->setText(d->session.KullaniciKodu);
        d->showDate();
    };
    return services;
}

void Tfmenu::endProgram(int exitCode)
{
    d->programEnd = exitCode;
    // Does nothing before the event loop runs; main() then reads programEnd().
    QCoreApplication::exit(exitCode);
}

std::optional<int> Tfmenu::programEnd() const
{
    return d->programEnd;
}

SidePanel *Tfmenu::sidePanel() const
{
    return d->side;
}

void Tfmenu::SelectSkin(int nSelect)
{
    shell::SelectSkin(d->session, nSelect);
}

bool Tfmenu::lGenelCikis() const
{
    return d->lGenelCikis;
}

void Tfmenu::requestNewLogin()
{
    d->Timer_kisayolmenu->start(NewLoginDelayMs);
}

void Tfmenu::yanmenurefresh()
{
    d->side->yanmenurefresh(d->side->cxAra->text());
}

void Tfmenu::Timer1Timer()
{
    if (d->lGenelCikis)
        return;
    // A slow poll is not entered again while it runs.
    d->Timer1->stop();
    framework::runControlEvent([this] { d->session.registry().part<MessagePoll>().run(d->session, *this); });
    d->Timer1->start();
}

void Tfmenu::timerUniConnTimer()
{
    if (d->lGenelCikis || !d->session.DBConn.isOpen())
        return;
    // Proves to the other workstations that this program still runs, so its
    // record locks are not taken for leftovers.
    try {
        core::refreshWorkstationSession(d->session);
    } catch (const platform::DbError &) {
        // A lost connection is reopened by the next operation that needs it.
    }
}

void Tfmenu::TimerSaatTimer()
{
    try {
        d->session.Bugun = core::SunucuTarihi(d->session);
        d->showDate();
    } catch (const platform::DbError &) {
        // The date stays until the server answers again.
    }
}

void Tfmenu::Timer_kisayolmenuTimer()
{
    d->Timer_kisayolmenu->stop();
    framework::runControlEvent([this] { u4fprg(QStringLiteral("3503")); });
}

void Tfmenu::closeProgram()
{
    close();
}

void Tfmenu::FormShow()
{
    if (!d->startup) {
        core::notYetAvailable();
        return;
    }
    // A copy: the sequence may set another one.
    const StartupSequence startup = d->startup;
    startup(*this);
}

void Tfmenu::gnlApp(const QString &cApp)
{
    const QString program = core::DegerAl(d->session, QStringLiteral("MENUBTN"), QStringLiteral("UYGULAMA"),
                                          platform::SqlCondition::equals(QStringLiteral("KULNO"), d->session.KullaniciKodu)
                                              && platform::SqlCondition::equals(QStringLiteral("MENU_SIRA"), cApp));
    if (program.trimmed().isEmpty())
        return;
    const QFileInfo file(program.trimmed());
    if (!file.isFile() || !file.isExecutable()) {
        framework::DosyaAc(QString(), file.filePath());
        return;
    }
    // The stored file is what runs, with no argument and no shell to read it.
    if (!QProcess::startDetached(file.filePath(), {}))
        framework::warnCannotOpen(file.filePath(), QStringLiteral("Program başlatılamadı."));
}

QList<QWidget *> Tfmenu::openWindows()
{
    QList<QWidget *> windows;
    for (QMdiSubWindow *tab : d->mdi->subWindowList())
        // A form that closed is hidden until it goes, with its tab.
        if (QWidget *form = tab->widget(); form && !form->isHidden())
            windows << form;
    return windows;
}

void Tfmenu::bringForward(QWidget *window)
{
    for (QMdiSubWindow *tab : d->mdi->subWindowList())
        if (tab->widget() == window)
            d->mdi->setActiveSubWindow(tab);
}

void Tfmenu::gunluk_kasa_rap()
{
    framework::FormSinifAc(d->session, QStringLiteral("Tfsorgunkasa"), framework::FormModality::Modeless);
}

void Tfmenu::closeEvent(QCloseEvent *event)
{
    if (core::MesajGoster(messages::ExitQuestion, QStringLiteral("Uyarı"),
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet) {
        event->ignore();
        return;
    }
    d->lGenelCikis = true;
    // The window furthest back closes first, the active one last.
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow *child : d->mdi->subWindowList(QMdiArea::StackingOrder))
        children << child;
    for (const QPointer<QMdiSubWindow> &child : std::as_const(children)) {
        if (child && !child->close()) {
            d->lGenelCikis = false;
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace vexa::shell
