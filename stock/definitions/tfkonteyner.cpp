/*
 * Runs the container window: the card itself, edited through the base form, and a second tab with
 * the container's movement lines. Both datasets live in the private part; the card's is handed to
 * the base, and the lines are queried again when the tab or the current data changes, with a
 * select list taken from a list design in MasterShow. Save and delete pass to the shared container
 * checks, which stop them by refusing or aborting.
 */
#include "stock/definitions/tfkonteyner.h"

#include "stock/definitions/definitionrules.h"
#include "stock/definitions/newrowwith.h"

#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/recordeditor.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const QString ContainerCaption = u"Konteyner"_s;
const QString ContainerNumber = u"KONTEYNO"_s;
const QString ContainerStock = u"STOKKOD"_s;

} // namespace

struct TfKonteyner::Private
{
    explicit Private(core::Session &session)
        : konteyner(session.DBConn)
        , ekstre(session.DBConn)
        , ekstreLevel(u"cxGridEkstreDBTableView1"_s, ekstre)
    {
    }
    platform::QueryDataset konteyner;
    platform::QueryDataset ekstre;
    // Declared after ekstre because it is built over it: members are set up in this order and
    // destroyed in reverse.
    framework::GridLevel ekstreLevel;
    /// The select list of the list design "L_KONTEYNER2".
    QString ekstreColumns;
};

TfKonteyner::TfKonteyner(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fKonteyner"_s);
    setWindowTitle(ContainerCaption);
    setTable(d->konteyner, u"konteyner"_s, u"dbo.KONTEYNER"_s);
    d->konteyner.events().onNewRecord = [this](platform::Dataset &) { konteynerNewRecord(); };

    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), u"Bilgi"_s);
    TabEkstre = new QWidget(PageGiris);
    TabEkstre->setObjectName(u"TabEkstre"_s);
    PageGiris->addTab(TabEkstre, u"Ekstre"_s);
    auto *layout = new QVBoxLayout(TabEkstre);
    layout->setContentsMargins(0, 0, 0, 0);
    cxGridEkstre = new framework::DataGrid(TabEkstre);
    cxGridEkstre->setObjectName(u"cxGridEkstre"_s);
    layout->addWidget(cxGridEkstre);

    Notlar1 = ppMenu->addAction(u"Notlar"_s);
    Notlar1->setObjectName(u"Notlar1"_s);
    Notlar1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F1));
    connect(Notlar1, &QAction::triggered, this, [this] { framework::runControlEvent([this] { Notlar1Click(); }); });
}

TfKonteyner::~TfKonteyner()
{
    // The private part is destroyed before the base class, so the pages are taken down first,
    // while the datasets and the grid level still exist.
    destroyPages();
}

platform::QueryDataset &TfKonteyner::konteyner() const
{
    return d->konteyner;
}

platform::QueryDataset &TfKonteyner::ekstre() const
{
    return d->ekstre;
}

void TfKonteyner::MasterShow()
{
    cmodul = u"M_KONTEYNER"_s;
    objkod = u"0417"_s;
    TForm1::MasterShow();
    // The key is the number with its stock card: the save's own check says
    // which number is taken.
    editor().newKeyTest = framework::NewKeyTest::FormsChecks;
    const framework::ListSetup list = framework::GridListeAyarla(session(), &d->ekstreLevel, u"L_KONTEYNER2"_s);
    // A design without columns falls back to all columns, since the query needs something to
    // select.
    d->ekstreColumns = list.columnList.trimmed().isEmpty() ? u"*"_s : list.columnList;
    cxGridEkstre->setLevel(&d->ekstreLevel);
    showNewRowWith(*this, {{ContainerNumber, cKonteyner}});
}

void TfKonteyner::PageGirisChange()
{
    TForm1::PageGirisChange();
    // Picking the tab is what fills it, as the refresh does nothing while another tab is in front.
    EkstreRefresh();
}

void TfKonteyner::dSourceDataChange(const platform::Field *field)
{
    TForm1::dSourceDataChange(field);
    EkstreRefresh();
}

void TfKonteyner::EkstreRefresh()
{
    // Three things must hold: the entry page in front, this tab chosen and the list open, because
    // the two keys are read from the list's row.
    if (!entryPageActive() || PageGiris->currentWidget() != TabEkstre || !qry().isActive())
        return;
    d->ekstre.close();
    // The columns are the shipped or the firm's list design.
    d->ekstre.setSql(u"SELECT %1 FROM STOKHAR WHERE STOKKOD = :STOKKOD AND KONTEYNO = :KONTEYNO ORDER BY TARIH"_s.arg(
                         d->ekstreColumns),
                     {{u"STOKKOD"_s, qry().fieldByName(ContainerStock).asString()},
                      {u"KONTEYNO"_s, qry().fieldByName(ContainerNumber).asString()}});
    d->ekstre.open();
}

// Bugun is a date without a time of day, so the row is dated at midnight.
void TfKonteyner::konteynerNewRecord()
{
    // The working date is the server's, as every document's.
    d->konteyner.fieldByName(u"TARIH"_s).setValue(QDateTime(session().Bugun, QTime(0, 0)));
}

void TfKonteyner::dSetBeforePostCheck()
{
    checkContainerSave(session(), d->konteyner, this);
}

void TfKonteyner::dSetBeforeDeleteCheck()
{
    checkContainerDelete(session(), d->konteyner);
}

void TfKonteyner::Notlar1Click()
{
    const QString number = d->konteyner.fieldByName(ContainerNumber).asString().trimmed();
    if (number.isEmpty())
        return;
    // A number held as " C12 " gives the key "KN: C12"; the trimming keeps stray spaces from
    // making a second key.
    const QString key = u"KN: "_s + number;
    framework::NotDuzenle(session(), ContainerCaption, key, key, QString());
}

ContainerOpening ContainerOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // The text is read while the argument is being built, so the reading is done before checked
    // runs.
    return a.checked(ContainerOpening{.lyeni = call.lyeni, .cKonteyner = a.text(u"cKonteyner"_s)});
}

TfKonteyner *konteynerAc(core::Session &session, const ContainerOpening &opening)
{
    // The false and the empty braces stand where the other cards pass lsorgu and csorgu;
    // ContainerOpening has neither.
    return framework::openCard<TfKonteyner>(session, u"KONTEYNER"_s, ContainerCaption, false, opening.lyeni, {},
                                            [&](TfKonteyner &form) { form.cKonteyner = opening.cKonteyner; });
}

} // namespace vexa::stock
