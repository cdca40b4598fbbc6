#include "shell/mainwindow/tfmenu.h"

#include "core/locks/workstationsession.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/dberror.h"
#include "shell/dispatcher/menuactions.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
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
};

Tfmenu::Tfmenu(core::Session &session, QWidget *parent)
    : QMainWindow(parent)
    , d(std::make_unique<Private>(Private{session, nullptr, nullptr}))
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
    d->session.registry().part<MenuActions>().dispatch({d->session, cfn, this});
}

} // namespace vexa::shell
