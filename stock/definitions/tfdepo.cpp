/*
 * Runs the depot card window, which edits its own query dataset through the base form. The
 * constructor hands the dataset to the base and hooks up the new-row defaults; MasterShow then
 * adds the code check and starts a new row when a default code was given. Deletion goes through
 * two hooks, the refusal while movements name the depot and the removal of its grants.
 */
#include "stock/definitions/tfdepo.h"

#include "stock/definitions/definitionopening.h"
#include "stock/definitions/definitionrules.h"
#include "stock/definitions/newrowwith.h"
#include "stock/depots/tfsordepodurum.h"

#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const QString DepotCaption = u"Depo Kart Bilgileri"_s;
const QString DepotCode = u"DEPOKOD"_s;

} // namespace

struct TfDepo::Private
{
    explicit Private(core::Session &session)
        : depo(session.DBConn)
    {
    }
    platform::QueryDataset depo;
};

TfDepo::TfDepo(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fDepo"_s);
    setWindowTitle(DepotCaption);
    setTable(d->depo, u"depo"_s, u"dbo.DEPO"_s);
    d->depo.events().onNewRecord = [this](platform::Dataset &) { depoNewRecord(); };

    DepoDurumRaporu1 = ppMenu->addAction(u"Depo Durum Raporu"_s);
    DepoDurumRaporu1->setObjectName(u"DepoDurumRaporu1"_s);
    DepoDurumRaporu1->setShortcut(QKeySequence(Qt::Key_F4));
    connect(DepoDurumRaporu1, &QAction::triggered, this,
            [this] { framework::runControlEvent([this] { DepoDurumRaporu1Click(); }); });
}

TfDepo::~TfDepo()
{
    // The members are destroyed before the base class, so the pages are taken down here while the
    // dataset they were given still exists.
    destroyPages();
}

platform::QueryDataset &TfDepo::depo() const
{
    return d->depo;
}

void TfDepo::MasterShow()
{
    cmodul = u"M_DEPO_KARTLARI"_s;
    objkod = u"0405"_s;
    // The code field is looked up after the base has shown the window, and the default row comes
    // last, when the code check is in place.
    TForm1::MasterShow();
    // A code is taken by one depot only; a refused change keeps the old code.
    d->depo.fieldByName(DepotCode).setOnChange([this](platform::Field &code) {
        // The depot's own stored row already has the old code, so testing it would report the card
        // as a duplicate of itself.
        if (code.value() == code.oldValue())
            return;
        if (core::KodKontrol(session(), u"DEPO"_s, DepotCode, {}, QString(), this, core::CodeCheck::MustBeNew, code.asString())
            == core::CodeCheckResult::Taken)
            throw platform::Abort();
    });
    showNewRowWith(*this, {{DepotCode, cDefDeger}});
}

void TfDepo::depoNewRecord()
{
    newDepotDefaults(session(), d->depo);
}

void TfDepo::dSetBeforeDeleteCheck()
{
    refuseWhileNamed(session(), depotDeletion(), d->depo.fieldByName(DepotCode).asString());
}

void TfDepo::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    removeGrants(session().DBConn, depotDeletion(), d->depo.fieldByName(DepotCode).asString());
}

void TfDepo::DepoDurumRaporu1Click()
{
    // The depot on the entry page, else the list's current one.
    const platform::Dataset &depot = entryPageActive() ? d->depo : qry();
    sordepodurumAc(session(), {.FcDepoKod = depot.fieldByName(DepotCode).asString()});
}

TfDepo *depoAc(core::Session &session, const DefinitionOpening &opening)
{
    return framework::openCard<TfDepo>(session, u"DEPO"_s, DepotCaption, opening.lsorgu, opening.lyeni, opening.csorgu,
                                       [&](TfDepo &form) {
                                           // MasterShow reads cDefDeger, so it has to be set
                                           // before the window is shown.
                                           form.cActivePage = opening.cActivePage;
                                           form.cDefDeger = opening.cDefDeger;
                                       });
}

} // namespace vexa::stock
