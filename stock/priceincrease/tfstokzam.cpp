/*
 * Runs the price increase batches from rule to card prices. A new batch starts in the dialog,
 * which leaves its rule in zam and sets byenikayit; the header's new-record event then takes a
 * key, marks the batch open and has the lines computed into the second memory dataset. Saving and
 * reading go through the base form. Applying works from the stored batch by its key, so it demands
 * a saved one first. The UYGULANDI mark, "H" at the start and "E" once applied, closes a batch to
 * editing.
 */
#include "stock/priceincrease/tfstokzam.h"

#include "core/counters/keys.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "framework/export/waitcursor.h"
#include "framework/forms/cardopening.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/actiontrigger.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "stock/priceincrease/priceincreasemessages.h"
#include "stock/priceincrease/tfstokzamsorgu.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vexa::stock {

using namespace Qt::StringLiterals;
using platform::Dataset;

namespace {

const QString Refno = u"REFNO"_s;
const QString Tarih = u"TARIH"_s;
const QString Uygulandi = u"UYGULANDI"_s;

} // namespace

struct TfStokZam::Private
{
    platform::MemoryDataset fguncellem;
    platform::MemoryDataset fguncelleh;
    /// Set while the program fills the lines; the grid adds none.
    bool filling = false;
    // Null until MasterShow has searched for it, and still null afterwards when the design has no
    // such label.
    QLabel *lblBitTarih = nullptr;
};

TfStokZam::TfStokZam(core::Session &session, QWidget *parent)
    : Tfmastdet2(session, parent)
    , d(std::make_unique<Private>())
{
    setObjectName(u"fStokZam"_s);
    setWindowTitle(u"Stok Zam İşlemleri"_s);
    d->fguncellem.events().onNewRecord = [this](Dataset &) { dSetNewRecord(); };
    setMaster(d->fguncellem, u"fguncellem"_s);
    // The lines are the batch's own: the program adds them, nobody edits or
    // deletes one.
    platform::DatasetEvents &lines = d->fguncelleh.events();
    // The event fires for the program's own lines too, so the filling flag is what tells
    // fillBatchLines from an insert through the grid. Abort cancels the latter without a message
    // of its own.
    lines.onNewRecord = [this](Dataset &) {
        if (!d->filling)
            throw platform::Abort();
    };
    lines.beforeEdit = [](Dataset &) { throw platform::Abort(); };
    lines.beforeDelete = [](Dataset &) { throw platform::Abort(); };
    setDetail(d->fguncelleh, u"fguncelleh"_s, {u"FGUNCELLEH"_s, {Refno}, u"STOKKOD"_s});
    Panel2->hide();

    StoklaraUygula1 = PpMenuMD->addAction(u"Stok Zam Uygula"_s);
    StoklaraUygula1->setObjectName(u"StoklaraUygula1"_s);
    framework::onTriggered(StoklaraUygula1, this, &TfStokZam::StoklaraUygula1Click);
}

TfStokZam::~TfStokZam()
{
    // The datasets in d are destroyed after this body but before the base's destructor runs, so
    // the pages that show them have to go here, while both still exist.
    destroyPages();
}

platform::MemoryDataset &TfStokZam::fguncellem() const
{
    return d->fguncellem;
}

platform::MemoryDataset &TfStokZam::fguncelleh() const
{
    return d->fguncelleh;
}

QLabel *TfStokZam::lblBitTarih() const
{
    return d->lblBitTarih;
}

void TfStokZam::MasterShow()
{
    core::Session &s = session();
    cTblName = u"FGUNCELLEM"_s;
    cmodul = u"M_STOK_ZAM2"_s;
    objkod = u"1386"_s;
    framework::FormatAyarlaDxMem(d->fguncelleh, s);
    framework::GridLevel &lines = detailLevel();
    framework::CxGridListeAyarla(s, &lines, nullptr, u"L_FGUNCELLEH2"_s);
    // Runs after the list layout has been applied, so the columns present at that point are
    // locked; the dataset's beforeEdit refuses edits as well.
    for (int i = 0; i < lines.columnCount(); ++i)
        lines.column(i).readOnly = true;
    Tfmastdet2::MasterShow();
    // The search may give null, which is why later uses of the label test it first.
    d->lblBitTarih = framework::LabelBul(*TabGiris1, u"XXX"_s);
    if (d->lblBitTarih)
        d->lblBitTarih->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TfStokZam::btnyeniClick()
{
    // Withdraws a permission left from an earlier dialog whose batch never reached the new-record
    // event; otherwise a cancelled dialog could still leave the form ready to start one.
    byenikayit = false;
    // On cancel the header dataset has not been touched, so the batch shown before stays as it is.
    if (!StokZamSorguAc(session(), *this))
        return;
    Tfmastdet2::btnyeniClick();
}

void TfStokZam::dSetNewRecord()
{
    // Catches an insert that did not come through the dialog, for which zam would hold an old rule
    // or none.
    if (!byenikayit)
        throw platform::Abort();
    // One batch per "Tamam" of the dialog.
    byenikayit = false;
    core::Session &s = session();
    // The key is drawn before the lines are filled because fillBatchLines needs it to tie them to
    // this header.
    const double refno = core::NoAl(s, u"FGUNCELLEMREFNO"_s, u"FGUNCELLEM"_s, Refno);
    d->fguncellem.fieldByName(Refno).setValue(refno);
    d->fguncellem.fieldByName(Tarih).setValue(platform::civilDateTime(s.Bugun));
    d->fguncellem.fieldByName(Uygulandi).setValue(u"H"_s);
    const framework::WaitCursor wait;
    d->filling = true;
    // The flag must fall on failure as well as on success: left set, it would let the grid add
    // lines. The exception is passed on, so the caller still learns that the batch was not filled.
    try {
        fillBatchLines(s, refno, zam, d->fguncelleh);
    } catch (...) {
        d->filling = false;
        throw;
    }
    d->filling = false;
    if (d->lblBitTarih)
        d->lblBitTarih->setText(u"---"_s);
}

void TfStokZam::dSetBeforeEdit()
{
    // Looks at the header in memory, while deleting and applying ask isApplied over the database
    // connection.
    if (d->fguncellem.fieldByName(Uygulandi).asString() == u"E"_s)
        throw platform::Abort();
    Tfmastdet2::dSetBeforeEdit();
}

void TfStokZam::dSetBeforeDeleteCheck()
{
    if (isApplied(session().DBConn, d->fguncellem.fieldByName(Refno).asFloat()))
        core::refuse(session(), messages::PriceBatchNoDelete);
}

void TfStokZam::dSourceStateChange()
{
    // The base goes first, so that inserting and appending end up off whatever it has set for the
    // new state.
    Tfmastdet2::dSourceStateChange();
    framework::GridViewOptions &options = detailLevel().options();
    options.allowInsert = false;
    options.allowAppend = false;
}

void TfStokZam::readLines()
{
    Tfmastdet2::readLines();
    showEndDate();
}

void TfStokZam::showEndDate()
{
    if (!d->lblBitTarih)
        return;
    const platform::Field &refno = d->fguncellem.fieldByName(Refno);
    // Dashes stand for a header without a stored key. The empty test comes first, so the key and
    // date are read only when there is a record.
    d->lblBitTarih->setText(d->fguncellem.isEmpty() || refno.isNull()
                                ? u"---"_s
                                : batchEndDate(session().DBConn, refno.asFloat(),
                                               d->fguncellem.fieldByName(Tarih).asDateTime()));
}

void TfStokZam::StoklaraUygula1Click()
{
    core::Session &s = session();
    const platform::Field &refno = d->fguncellem.fieldByName(Refno);
    // Without a batch there is nothing to ask about, so this ends silently; the cases below tell
    // the user why.
    if (!d->fguncellem.isActive() || d->fguncellem.isEmpty() || refno.isNull())
        throw platform::Abort();
    // applyBatch receives just the key, not the lines in memory, so an unsaved batch or pending
    // changes would not be part of what it applies.
    if (d->fguncellem.state() == Dataset::State::Insert || hasChanges())
        core::refuse(s, messages::PriceBatchSaveFirst);
    if (isApplied(s.DBConn, refno.asFloat()))
        core::refuse(s, messages::PriceBatchApplied);
    if (core::MesajGoster(messages::PriceBatchQuestion, messages::PriceBatchQuestionCaption, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        throw platform::Abort();
    {
        // The inner block ends the wait cursor before the closing message waits for the user.
        const framework::WaitCursor wait;
        applyBatch(s, refno.asFloat());
    }
    core::MesajGoster(messages::PriceBatchDone, messages::PriceBatchQuestionCaption, core::MesajTipi::Tamam);
    closeForm();
}

TfStokZam *StokZamAc(core::Session &session, const core::PlainOpening &opening)
{
    // The menu's batches open on their list; no filter dialog is asked.
    return framework::openCard<TfStokZam>(session, u"FGUNCELLEM"_s, u"Stok Zam İşlemleri"_s, false, opening.lyeni,
                                          opening.csorgu, [&](TfStokZam &form) {
                                              form.lsorgu = opening.lsorgu;
                                              form.cActivePage = opening.cActivePage;
                                          });
}

} // namespace vexa::stock
