#include "shell/mainwindow/tfmenu.h"

#include "core/locks/workstationsession.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/dberror.h"
#include "shell/dispatcher/menuactions.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>

namespace vexa::shell {

struct Tfmenu::Private
{
    core::Session &session;
    QMdiArea *mdi = nullptr;
};

Tfmenu::Tfmenu(core::Session &session, QWidget *parent)
    : QMainWindow(parent)
    , d(std::make_unique<Private>(Private{session}))
{
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setObjectName(QStringLiteral("fmenu"));
    d->mdi = new QMdiArea(this);
    d->mdi->setObjectName(QStringLiteral("mdiArea"));
    d->mdi->setViewMode(QMdiArea::TabbedView);
    d->mdi->setTabsClosable(true);
    d->mdi->setTabsMovable(true);
    setCentralWidget(d->mdi);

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

Tfmenu::~Tfmenu() = default;

QMdiArea *Tfmenu::mdiArea() const
{
    return d->mdi;
}

void Tfmenu::u4fprg(const QString &cfn)
{
    d->session.registry().part<MenuActions>().dispatch({d->session, cfn, this});
}

} // namespace vexa::shell
