/*
 * Lists the card-index owners and opens either the cards or the entry of the current one. Both
 * paths read the row through currentOwner and pass kartoSifreKabul before a window opens. The
 * first show colours the window and loads the list through kullRefresh, which can be called again
 * later and returns to the same owner.
 */
#include "shell/cardindex/tfkartoteks.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/formclasses.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/listquery.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "shell/cardindex/tfkartogir.h"
#include "shell/cardindex/tfkartomast.h"
#include "shell/cardindex/tfkartosifre.h"

#include <QAction>
#include <QKeyEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::shell {

namespace {

const QString KartoteksKul = QStringLiteral("KUL");

} // namespace

// The level is built on kull, so kull must be declared before it: members are constructed in that
// order and destroyed in reverse.
struct Tfkartoteks::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , kull(s.DBConn)
        , level(QStringLiteral("DBGrid1View"), kull)
    {
    }

    core::Session &session;
    platform::QueryDataset kull;
    framework::GridLevel level;
    // Set at the first show and not cleared again, so later shows skip FormShow.
    bool shown = false;
};

Tfkartoteks::Tfkartoteks(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fkartoteks"));
    setWindowTitle(QStringLiteral("Kartoteks Listesi"));
    resize(420, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(66, 47);
    btnYeni = framework::addFormButton(ToolBar1, session, "btnYeni", QStringLiteral("Ye&ni Kayıt"), 1, button);
    btnDuzelt = framework::addFormButton(ToolBar1, session, "btnDuzelt", QStringLiteral("Dü&zelt"), 3, button);
    ToolBar1->addSeparator();
    btnCikis = framework::addFormButton(ToolBar1, session, "btnCikis", QStringLiteral("Çıkış"), 0, button);
    framework::onTriggered(btnYeni, this, &Tfkartoteks::btnYeniClick);
    framework::onTriggered(btnDuzelt, this, &Tfkartoteks::btnDuzeltClick);
    connect(btnCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    DBGrid1 = new framework::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);
    d->level.addColumn(KartoteksKul, QStringLiteral("Kullanıcı kodu"), 200);
    d->level.options() = framework::GridViewOptions{};
    DBGrid1->setLevel(&d->level);
    // The view is asked for only after the level has been set. If there is none, double click
    // stays unconnected, while Enter still works through keyPressEvent.
    if (QTableView *view = DBGrid1->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { DBGrid1DblClick(); }); });
    }
}

Tfkartoteks::~Tfkartoteks()
{
    // The grid goes before the level and the rows it shows.
    delete DBGrid1;
}

platform::QueryDataset &Tfkartoteks::kull() const
{
    return d->kull;
}

framework::GridLevel &Tfkartoteks::DBGrid1View() const
{
    return d->level;
}

void Tfkartoteks::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (d->shown)
        return;
    // Set before FormShow runs, so another show event arriving meanwhile cannot start the loading
    // twice.
    d->shown = true;
    framework::runControlEvent([this] { FormShow(); });
}

void Tfkartoteks::FormShow()
{
    framework::paintInContentColour(d->session, *this);
    framework::GridRenkAyarla(d->session, DBGrid1);
    kullRefresh();
}

void Tfkartoteks::kullRefresh()
{
    // The code is taken before close, while the current row can still be read. With owner "B"
    // current, the list is reopened and locate looks for "B"; on a first load or an empty list the
    // code is empty and no search is made.
    const QString current = d->kull.isActive() && !d->kull.isEmpty() ? d->kull.fieldByName(KartoteksKul).asString() : QString();
    d->kull.close();
    d->kull.setSql(QStringLiteral("SELECT * FROM KULL ORDER BY KUL"));
    framework::openListQuery(d->kull);
    if (!current.isEmpty())
        d->kull.locate(KartoteksKul, current);
}

bool Tfkartoteks::currentOwner(QString &code, QString &stored) const
{
    // When there is no current row, the two output strings are left as they were, so callers must
    // test the result before using them.
    if (!d->kull.isActive() || d->kull.isEmpty())
        return false;
    code = d->kull.fieldByName(KartoteksKul).asString();
    stored = d->kull.fieldByName(QStringLiteral("SIFRE")).asString();
    return true;
}

void Tfkartoteks::btnYeniClick()
{
    // An empty owner code tells kartogirAc to open a new entry. No password is asked, since there
    // is no stored one yet.
    kartogirAc(d->session, QString(), this);
}

void Tfkartoteks::btnDuzeltClick()
{
    QString code;
    QString stored;
    // With no owner to edit, the button acts like btnYeni instead of doing nothing.
    if (!currentOwner(code, stored)) {
        btnYeniClick();
        return;
    }
    if (kartoSifreKabul(d->session, code, stored, this))
        kartogirAc(d->session, code, this);
}

void Tfkartoteks::DBGrid1DblClick()
{
    QString code;
    QString stored;
    // The order matters: currentOwner fills code before it is tested. A blank code stops here,
    // ahead of the password question, because the cards are selected by their owner's code.
    if (!currentOwner(code, stored) || code.trimmed().isEmpty())
        return;
    if (kartoSifreKabul(d->session, code, stored, this))
        kartomastAc(d->session, code, this);
}

void Tfkartoteks::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key and Enter the one on the keypad, so both are needed. Handled keys
    // return without reaching QWidget, whose default handling would pass them on to the parent.
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        framework::runControlEvent([this] { DBGrid1DblClick(); });
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void registerCardIndex(core::Registry &registry)
{
    // The factory creates the window without a parent, and a new one at each call.
    registry.part<framework::FormClasses>().registerClass(QStringLiteral("Tfkartoteks"),
                                                          [](core::Session &session) { return new Tfkartoteks(session); });
}

} // namespace vexa::shell
