/*
 * Moves the follow-up steps of one order line between two grids: steps still to do on the left,
 * recorded steps on the right. Each button writes one change through recordFollowUpStep or
 * removeFollowUpStep, and readSteps then runs both queries again, so the grids show what the
 * database holds and not a locally patched list. The datasets and grid levels live in Private, and
 * the grids are given pointers to those levels. FormShow must be called before the window is
 * shown, because it does the first read; siphtakip3Ac does so ahead of exec.
 */
#include "orders/followup/tfsiphtakip3.h"

#include "core/session/session.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listquery.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::orders {

struct Tfsiphtakip3::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , todo(s.DBConn)
        , done(s.DBConn)
        , todoLevel(u"cxGrid1DBTableView1"_s, todo)
        , doneLevel(u"cxGrid2DBTableView1"_s, done)
    {
        todoLevel.addColumn(u"ISLEMSIRA"_s, u"Sıra"_s, 40);
        todoLevel.addColumn(u"ISLEMADI"_s, u"İşlem"_s, 180);
        todoLevel.addColumn(u"ISLEMYZD"_s, u"%"_s, 40);
        doneLevel.addColumn(u"ISLEMSIRA"_s, u"Sıra"_s, 40);
        doneLevel.addColumn(u"ISLEMADI"_s, u"İşlem"_s, 180);
        doneLevel.addColumn(u"ISLEMYZD"_s, u"%"_s, 40);
        doneLevel.addColumn(u"TARIH"_s, u"Tarih"_s, 80);
        doneLevel.addColumn(u"SAAT"_s, u"Saat"_s, 45);
    }

    core::Session &session;
    platform::QueryDataset todo;
    platform::QueryDataset done;
    framework::GridLevel todoLevel;
    framework::GridLevel doneLevel;
};

namespace {

// The box belongs to the parent and the grid to the box. Both boxes get a stretch of 1, so the two
// grids share the spare width equally while the button column between them keeps its own.
framework::DataGrid *stepGrid(QWidget *parent, const QString &name, const QString &title, QBoxLayout *into)
{
    auto *box = new QGroupBox(title, parent);
    auto *inner = new QVBoxLayout(box);
    auto *grid = new framework::DataGrid(box);
    grid->setObjectName(name);
    inner->addWidget(grid);
    into->addWidget(box, 1);
    return grid;
}

} // namespace

Tfsiphtakip3::Tfsiphtakip3(core::Session &session, const FollowUpLine &followed, QWidget *parent)
    : QDialog(parent)
    , line(followed)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fsiphtakip3"_s);
    setWindowTitle(u"Sipariş İşlem Takibi"_s);
    resize(920, 420);
    auto *row = new QHBoxLayout(this);
    cxGrid1 = stepGrid(this, u"cxGrid1"_s, u"Yapılacak İşlemler"_s, row);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    btnEkle = new QPushButton(u">"_s, this);
    btnEkle->setObjectName(u"btnEkle"_s);
    btnCikar = new QPushButton(u"<"_s, this);
    btnCikar->setObjectName(u"btnCikar"_s);
    for (QPushButton *button : {btnEkle, btnCikar}) {
        button->setFixedWidth(40);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    row->addLayout(buttons);
    cxGrid2 = stepGrid(this, u"cxGrid2"_s, u"Yapılan İşlemler"_s, row);
    connect(btnEkle, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnEkleClick(); }); });
    connect(btnCikar, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnCikarClick(); }); });
}

// The member d is destroyed before the QDialog base, and it is the base that deletes child
// widgets. Without these deletes the grids would outlive the levels they point to.
Tfsiphtakip3::~Tfsiphtakip3()
{
    // The grids go before the levels and the rows they show.
    delete cxGrid1;
    delete cxGrid2;
}

platform::QueryDataset &Tfsiphtakip3::yapilacak() const
{
    return d->todo;
}

platform::QueryDataset &Tfsiphtakip3::yapilan() const
{
    return d->done;
}

void Tfsiphtakip3::FormShow()
{
    setWindowTitle(line.cStokkod);
    framework::GridRenkAyarla(d->session, cxGrid1);
    framework::GridRenkAyarla(d->session, cxGrid2);
    readSteps();
}

// Each dataset is closed before it gets its statement and parameters again, and the levels are
// attached once both are open. The left query is bound to the process type and the line, the right
// one to the line only.
void Tfsiphtakip3::readSteps()
{
    d->todo.close();
    d->todo.setSql(stepsToDoStatement(), {{u"ISLEMTIPI"_s, line.cIslemTipi}, {u"SIPHNO"_s, line.nSipHNo}});
    framework::openListQuery(d->todo);
    d->done.close();
    d->done.setSql(stepsDoneStatement(), {{u"SIPHNO"_s, line.nSipHNo}});
    framework::openListQuery(d->done);
    cxGrid1->setLevel(&d->todoLevel);
    cxGrid2->setLevel(&d->doneLevel);
}

void Tfsiphtakip3::btnEkleClick()
{
    // Without an open list and a current row there are no fields to read, so the click does
    // nothing.
    if (!d->todo.isActive() || d->todo.isEmpty())
        return;
    recordFollowUpStep(d->session, line, int(d->todo.fieldByName(u"ISLEMSIRA"_s).asInteger()),
                       d->todo.fieldByName(u"ISLEMADI"_s).asString(), int(d->todo.fieldByName(u"ISLEMYZD"_s).asInteger()));
    readSteps();
}

void Tfsiphtakip3::btnCikarClick()
{
    // A recorded row whose ISLEMSIRA is below 1 is not removable. The field is read last, after
    // the tests for an open list that has rows.
    if (!d->done.isActive() || d->done.isEmpty() || d->done.fieldByName(u"ISLEMSIRA"_s).asInteger() < 1)
        return;
    // The recorded row is identified by its REFNO, not by its step number.
    removeFollowUpStep(d->session, d->done.fieldByName(u"REFNO"_s).asFloat());
    readSteps();
}

void siphtakip3Ac(core::Session &session, const FollowUpLine &line, QWidget *parent)
{
    // The window lives on the stack and exec blocks until it closes, so the session only has to
    // outlive this call. The line is copied into the window.
    Tfsiphtakip3 window(session, line, parent);
    window.FormShow();
    window.exec();
}

} // namespace vexa::orders
