#include "shell/mainwindow/tfmenu.h"

#include "core/dictionary/valuelookup.h"
#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/dberror.h"
#include "shell/dispatcher/formclasses.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace vexa::shell {

namespace {

/// Opens the program's forms and previews as tabs of the MDI area; closing
/// a tab deletes its window, and a window closing itself takes its tab along.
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
        QMdiSubWindow *tab = m_area.addSubWindow(window);
        tab->setAttribute(Qt::WA_DeleteOnClose);
        // A form that closes itself is deleted inside its tab; the empty tab
        // goes once the form is gone.
        QObject::connect(window, &QObject::destroyed, tab, &QMdiSubWindow::close, Qt::QueuedConnection);
        tab->show();
        m_area.setActiveSubWindow(tab);
    }

private:
    QMdiArea &m_area;
};

} // namespace

struct Tfmenu::Private
{
    core::Session &session;
    QMdiArea *mdi = nullptr;
    std::unique_ptr<MdiHost> host;
    StartupSequence startup;
    /// While the shutdown closes the module windows, the timers keep off the database.
    bool lGenelCikis = false;
};

Tfmenu::Tfmenu(core::Session &session, QWidget *parent)
    : QMainWindow(parent)
    , d(std::make_unique<Private>(
          Private{.session = session, .mdi = nullptr, .host = nullptr, .startup = {}, .lGenelCikis = false}))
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

    auto *firm = new QLabel(session.AktifFirma, this);
    auto *user = new QLabel(session.KullaniciKodu, this);
    auto *date = new QLabel(QLocale(QLocale::Turkish, QLocale::Turkey).toString(session.Bugun, QLocale::ShortFormat), this);
    for (QLabel *label : {firm, user, date})
        statusBar()->addPermanentWidget(label);
    resize(1200, 800);

    // The keep-alive: proves to the other workstations that this program
    // still runs, so its record locks are not taken for leftovers.
    auto *keepAlive = new QTimer(this);
    keepAlive->setObjectName(QStringLiteral("tmrKeepAlive"));
    keepAlive->setInterval(KeepAliveMinutes * 60 * 1000);
    connect(keepAlive, &QTimer::timeout, this, [this] {
        if (d->lGenelCikis)
            return;
        framework::runControlEvent([this] {
            try {
                core::refreshWorkstationSession(d->session);
            } catch (const platform::DbError &) {
                // A lost connection is reopened by the next operation that needs it.
            }
        });
    });
    keepAlive->start();
}

Tfmenu::~Tfmenu()
{
    if (&framework::windowHost() == d->host.get())
        framework::setWindowHost(nullptr);
}

QMdiArea *Tfmenu::mdiArea() const
{
    return d->mdi;
}

void Tfmenu::u4fprg(const QString &cfn)
{
    dispatchMenuCode(d->session, *this, cfn);
}

void Tfmenu::setStartupSequence(StartupSequence sequence)
{
    d->startup = std::move(sequence);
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
    if (!program.trimmed().isEmpty())
        framework::DosyaAc(QString(), program);
}

void Tfmenu::gunluk_kasa_rap()
{
    FormSinifAc(d->session, QStringLiteral("Tfsorgunkasa"), FormModality::Modeless);
}

void Tfmenu::closeEvent(QCloseEvent *event)
{
    if (core::MesajGoster(QStringLiteral("Programdan çıkmak istediğinize emin misiniz?"), QStringLiteral("Uyarı"),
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
