/*
 * Provides the entry cards for the approval stages and the group stages, both run by StageCard on
 * a StageWindow record that names table, titles and opener. The card owns the stage dataset and
 * watches it: a move to another record or a changed colour field leads to tekstepAfterScroll,
 * which redraws the colour edits as swatches. The same redraw follows MasterShow, once the base
 * class has shown the card. On closing, the watch has to end before the pages go, and the pages
 * before the dataset.
 */
#include "quotations/boards/tftekstep.h"

#include "core/openers/formopeners.h"
#include "core/openers/plainopening.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/menuitems.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

// Used both to filter the dataset's changes and to find the edits to redraw, so a further colour
// field has to be added here.
const QStringList ColourFields{u"EKIPRENK"_s, u"BTNRENK"_s};

const StageWindow ApprovalStages{u"TEKSTEP"_s,        u"ftekstep"_s, u"Teklif Aşama Giriş"_s, u"0154"_s,
                                 u"M_TNM_TEKSTEPEKR"_s, u"tekstephAc"_s};
const StageWindow GroupStages{u"TEKSTEP2"_s,         u"ftekstep2"_s, u"Teklif Aktivite Aşama Giriş"_s, u"0164"_s,
                              u"M_TNM_TEKSTEPEKR2"_s, u"teksteph2Ac"_s};

} // namespace

struct StageCard::Private
{
    Private(core::Session &session, StageWindow window)
        : window(std::move(window))
        , stages(session.DBConn)
    {
    }

    StageWindow window;
    platform::QueryDataset stages;
    platform::Dataset::Subscription watch;
};

StageCard::StageCard(core::Session &session, StageWindow window, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session, std::move(window)))
{
    setObjectName(d->window.objectName);
    setWindowTitle(d->window.title);
    setTable(d->stages, d->window.table.toLower(), d->window.table);
    d->stages.events().onNewRecord = [this](platform::Dataset &) { tekstepNewRecord(); };
    d->watch = d->stages.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        // The field is tested for null before its name is read. Changes to other fields cause no
        // redraw.
        const bool colour = change.kind == Kind::FieldChanged && change.field && ColourFields.contains(change.field->name());
        if (colour || change.kind == Kind::Scrolled || change.kind == Kind::Reset || change.kind == Kind::RowInserted)
            tekstepAfterScroll();
    });

    DetaySahalari1 = framework::addMenuItem(*this, *ppMenu, u"Detay Sahaları"_s, u"DetaySahalari1"_s,
                                            QKeySequence(Qt::Key_F8), [this] { DetaySahalari1Click(); });
}

// The watch calls back into this card, so it ends first. The pages are destroyed here because d,
// and the dataset in it, is released before the base class destructor runs.
StageCard::~StageCard()
{
    d->watch = {};
    destroyPages();
}

void StageCard::MasterShow()
{
    // Both values are set before the base call so that TForm1::MasterShow finds them in place.
    cmodul = d->window.module;
    objkod = d->window.objkod;
    TForm1::MasterShow();
    tekstepAfterScroll();
}

void StageCard::tekstepNewRecord()
{
    d->stages.fieldByName(u"EKIPRENK"_s).setValue(8404992);
    d->stages.fieldByName(u"BTNRENK"_s).setValue(16776957);
    // With "H" a new stage does not count as the detail panel, which the group board's chooser
    // recognises by "E".
    d->stages.fieldByName(u"DETAY"_s).setValue(u"H"_s);
}

void StageCard::tekstepAfterScroll()
{
    // On an empty table the dataset is at its end, and the swatches stay as they are.
    if (!d->stages.isActive() || d->stages.eof())
        return;
    for (framework::TQVLDBComEdit5 *edit : findChildren<framework::TQVLDBComEdit5 *>())
        if (ColourFields.contains(edit->link().fieldName(), Qt::CaseInsensitive)) {
            // The link is refreshed first so that the swatch is drawn from the current record's
            // value.
            edit->link().refresh();
            edit->showAsSwatch();
        }
}

void StageCard::DetaySahalari1Click()
{
    // The opener's name comes from the window record: "tekstephAc" for approval stages,
    // "teksteph2Ac" for group stages.
    session().registry().part<core::FormOpeners>().open(d->window.cardFieldsOpener, {.session = session(), .sender = this});
}

Tftekstep::Tftekstep(core::Session &session, QWidget *parent)
    : StageCard(session, ApprovalStages, parent)
{
}

Tftekstep2::Tftekstep2(core::Session &session, QWidget *parent)
    : StageCard(session, GroupStages, parent)
{
}

Tftekstep *tekstepAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openPlainCard<Tftekstep>(session, ApprovalStages.table, ApprovalStages.title, opening);
}

Tftekstep2 *tekstep2Ac(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openPlainCard<Tftekstep2>(session, GroupStages.table, GroupStages.title, opening);
}

} // namespace vexa::quotations
