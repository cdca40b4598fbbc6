/*
 * Shows the modal dialog in which a discount rate is typed for each section of a quotation.
 * Showing it fills an in-memory table from the quotation's lines, the grid edits that table, and
 * UygulaClick turns its rows back into a list for applySectionDiscounts. The quotation itself
 * isn't touched until then, so closing the dialog drops the typed rates. Session and document are
 * held by reference and must outlive the dialog.
 */
#include "quotations/tools/discounts/tfteklif_iskonto.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/tools/applybuttons.h"

#include "core/session/session.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

struct TfTeklif_iskonto::Private
{
    Private(core::Session &s, QuotationDocument &doc, SectionDiscountWrite w)
        : session(s)
        , document(doc)
        , write(std::move(w))
        , level(u"cxGrid1DBTableView1"_s, sections)
    {
        // UygulaClick reads these two fields by position, 0 and 1, so their order has to stay.
        sections.addField(u"TEKGRUP"_s, platform::FieldType::Text, 50);
        sections.addField(u"ISKYUZDE"_s, platform::FieldType::Float);
    }

    core::Session &session;
    QuotationDocument &document;
    SectionDiscountWrite write;
    // Declared before level, which is constructed on it: members are built in this order and
    // destroyed in reverse, so the rows exist for as long as the level does.
    platform::MemoryDataset sections;
    framework::GridLevel level;
};

TfTeklif_iskonto::TfTeklif_iskonto(core::Session &session, QuotationDocument &document, SectionDiscountWrite write,
                                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , d(std::make_unique<Private>(session, document, std::move(write)))
{
    setObjectName(u"fTeklif_iskonto"_s);
    setWindowTitle(u"Teklif Detay Kısım Bazlı İskonto"_s);
    resize(420, 360);
    auto *layout = new QVBoxLayout(this);
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);

    framework::GridLevel &l = d->level;
    // Read-only because the text is the key by which the rate finds its lines again; an edited
    // name would match none of them.
    l.addColumn(u"TEKGRUP"_s, u"Kısım"_s, 220).readOnly = true;
    l.addColumn(u"ISKYUZDE"_s, u"İskonto Oranı"_s, 110);
    l.options().allowEdit = true;
    l.options().autoEdit = true;
    d->sections.fieldByName(u"ISKYUZDE"_s).setDisplayFormat(u",0.00"_s);

    const ApplyButtons buttons = addApplyButtons(*this, *layout, [this] { UygulaClick(); });
    btnUygula = buttons.apply;
    btnCikis = buttons.exit;
}

// The members, d among them, are destroyed before the QDialog base deletes its child widgets. Left
// to the base, the grid would outlive the level it points to.
TfTeklif_iskonto::~TfTeklif_iskonto()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::MemoryDataset &TfTeklif_iskonto::tekhari() const
{
    return d->sections;
}

framework::GridLevel &TfTeklif_iskonto::level() const
{
    return d->level;
}

void TfTeklif_iskonto::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Refilling on those would wipe the rates already typed.
    if (event->spontaneous())
        return;
    framework::paintInContentColour(d->session, *this);
    platform::MemoryDataset &rows = d->sections;
    // Reopened before filling, so each showing starts from the document's current sections and not
    // from the rows of an earlier one.
    rows.close();
    rows.open();
    for (const SectionDiscount &section : quotationSections(d->document.tekhar)) {
        rows.append();
        rows.fieldByName(u"TEKGRUP"_s).setValue(section.section);
        rows.fieldByName(u"ISKYUZDE"_s).setValue(section.rate);
        rows.post();
    }
    // Appending leaves the last row current, so the cursor goes back to the first section before
    // the grid is attached.
    rows.first();
    framework::GridRenkAyarla(d->session, cxGrid1);
    cxGrid1->setLevel(&d->level);
    cxGrid1->setFocus(Qt::OtherFocusReason);
}

void TfTeklif_iskonto::UygulaClick()
{
    platform::MemoryDataset &rows = d->sections;
    // A rate may still be in the cell's editor when the button is pressed. updateRecord brings it
    // into the record and post stores it, so the loop below sees it.
    if (rows.isEditing()) {
        rows.updateRecord();
        rows.post();
    }
    QList<SectionDiscount> sections;
    // Record numbers start at 1, while field positions start at 0.
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        sections << SectionDiscount{rows.valueTextAt(recNo, 0), rows.floatAt(recNo, 1)};
    // After a refusal or a failed save the dialog stays open with the typed rates, so the user can
    // try again.
    if (applySectionDiscounts(d->session, d->document, sections, d->write))
        accept();
}

// exec() returns once the dialog is closed, so it can live on the stack and the references passed
// in need to last just for this call.
void Teklif_iskontoAc(core::Session &session, QuotationDocument &document, const SectionDiscountWrite &write, QWidget *parent)
{
    TfTeklif_iskonto dialog(session, document, write, parent);
    dialog.exec();
}

} // namespace vexa::quotations
