/*
 * Edits the sizing catalogue in the grid inherited from the base form, while the model holds the
 * dataset and does the moves. The constructor rearranges the inherited layout, and MasterShow()
 * sets up the columns, opens the dataset and binds it to the grid. The buttons and the stock
 * lookup pass their work to the model. On closing, the pending row is posted first and the opener
 * is told last.
 */
#include "quotations/tools/sizing/tfdiversitemaster.h"

#include "quotations/tools/sizing/diversitycatalogue.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// The sizing window's work columns, which the catalogue keeps empty.
const QStringList WorkColumns{u"MIKTAR"_s, u"TOPLAMFIYAT"_s, u"TGUC"_s, u"DUNITEF"_s, u"FRH02"_s, u"M18"_s,
                              u"M16"_s,    u"S16"_s,         u"M14"_s,  u"S14"_s,     u"M12"_s,   u"S12"_s,
                              u"M10"_s,    u"S10"_s,         u"M8"_s,   u"S8"_s};
/// What the stock card gives a row.
const QStringList CardColumns{u"BIRIM"_s, u"BIRIMFIYAT"_s, u"SGRUP1"_s, u"OK5"_s, u"ACIK1"_s, u"ACIK2"_s};

} // namespace

// `catalogue` is declared first because `level` is built on its dataset and has to be destroyed
// before it.
struct Tfdiversitemaster::Private
{
    explicit Private(core::Session &session)
        : catalogue(session)
        , level(u"DBGrid1"_s, catalogue.teklifdm)
    {
    }

    DiversityCatalogue catalogue;
    framework::GridLevel level;
};

Tfdiversitemaster::Tfdiversitemaster(core::Session &session, QWidget *parent)
    : TFmastgrid(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fdiversitemaster"_s);
    setWindowTitle(u"Tablo Oluştur"_s);
    resize(1000, 520);
    // The move buttons stand beside the grid.
    auto *form = qobject_cast<QVBoxLayout *>(layout());
    // The grid's place is noted before the grid is taken out, so the new row of grid and buttons
    // lands in the same spot of the form's vertical layout. Its stretch of 1 lets it take the free
    // height.
    const int place = form->indexOf(DBGrid1);
    form->removeWidget(DBGrid1);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    form->insertLayout(place, row, 1);
    row->addWidget(DBGrid1, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    row->addLayout(buttons);
    const auto button = [&](const char *name, const QString &caption, void (Tfdiversitemaster::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
        buttons->addWidget(b);
        return b;
    };
    btnYukari = button("btnYukari", u"Yukarı"_s, &Tfdiversitemaster::btnYukariClick);
    btnAsagi = button("btnAsagi", u"Aşağı"_s, &Tfdiversitemaster::btnAsagiClick);
    buttons->addStretch(1);
    PageControl1->hide();
}

Tfdiversitemaster::~Tfdiversitemaster() = default;

DiversityCatalogue &Tfdiversitemaster::catalogue() const
{
    return d->catalogue;
}

void Tfdiversitemaster::MasterShow()
{
    platform::QueryDataset &rows = d->catalogue.teklifdm;
    framework::GridLevel &level = d->level;
    framework::FormatAyarlaUni(rows, session());
    framework::CxGridListeAyarla(session(), &level, nullptr, u"L_TEKLIFDM"_s);
    // The sizing window loads its list layout under the same name, L_TEKLIFDM, and needs the work
    // columns there. They are therefore hidden on this level, after the layout has been applied,
    // and their footer sums are switched off with them.
    for (int c = 0; c < level.columnCount(); ++c) {
        framework::GridColumn &column = level.column(c);
        if (WorkColumns.contains(column.fieldName, Qt::CaseInsensitive)) {
            column.visible = false;
            column.footer = framework::SummaryKind::None;
            column.groupFooter = framework::SummaryKind::None;
        }
        column.readOnly = CardColumns.contains(column.fieldName, Qt::CaseInsensitive);
    }
    rows.open();
    setDataSource(level);
    // Rows go at the end, in key order.
    level.options().allowInsert = false;
    showEllipsisButton(u"STOKKOD"_s);
    TFmastgrid::MasterShow();
    // Checked against `cmodul`, which has to be set before this method runs. Without the update
    // right both move buttons are disabled and no message is shown.
    const bool update = core::IslemYetkisi(session(), cmodul, u"UPD"_s, core::Notify::Silent);
    btnYukari->setEnabled(update);
    btnAsagi->setEnabled(update);
    DBGrid1->rebuild();
}

void Tfdiversitemaster::btnyeniClick()
{
    // Nothing can be appended until MasterShow() has opened the dataset.
    if (d->catalogue.teklifdm.isActive())
        d->catalogue.teklifdm.append();
}

void Tfdiversitemaster::DBGrid1EditButtonClick()
{
    platform::Dataset &rows = d->catalogue.teklifdm;
    framework::LookupRequest request;
    request.table = u"STOK"_s;
    request.order = u"STOKKOD"_s;
    request.keyField = u"STOKKOD"_s;
    // Without a current row there is no code to read, so the lookup starts with an empty search
    // text.
    request.searchText = rows.isActive() && !rows.isEmpty() ? rows.fieldByName(u"STOKKOD"_s).asString() : QString();
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    // A cancelled or empty choice leaves the row as it was; otherwise the first chosen entry goes
    // to the model, which fills the row from it.
    if (!chosen || chosen->isEmpty())
        return;
    d->catalogue.stockChosen(chosen->first());
}

void Tfdiversitemaster::btnYukariClick()
{
    d->catalogue.KayitTasi(CatalogueMove::Up);
}

void Tfdiversitemaster::btnAsagiClick()
{
    d->catalogue.KayitTasi(CatalogueMove::Down);
}

void Tfdiversitemaster::FormClose(QCloseEvent &event)
{
    // When posting fails, the close is refused and `closed` stays set, so the next attempt can
    // still tell the opener.
    if (!framework::runControlEvent([this] { d->catalogue.postPending(); })) {
        event.ignore();
        return;
    }
    TFmastgrid::FormClose(event);
    // The callback is taken out of the member before it is called, so a second close event finds
    // it empty and the opener is told once. The pending row has been posted by then, so a reload
    // by the opener can read it.
    if (const std::function<void()> tell = std::exchange(closed, {}))
        tell();
}

// The caller gets the form back already shown and can set `closed` on it afterwards.
Tfdiversitemaster *diversitemasterAc(core::Session &session, double nTeklifRefno)
{
    auto *form = new Tfdiversitemaster(session);
    framework::openChildWindow(form);
    form->cmodul = u"M_TEKLIF"_s;
    form->nTeklifRefno = nTeklifRefno;
    form->MasterShow();
    return form;
}

} // namespace vexa::quotations
