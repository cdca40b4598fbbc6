/*
 * Answers the quotation form's menu operations, line lookups, follow-up boxes and heading clicks,
 * and adds the document management page. operation() turns a menu caption into a call of the
 * matching handler. The handlers check that a header or line is there where they need one, then
 * open a dialog of another module or pass the work to the QuotationDocument, whose datasets are
 * the state they share. build() has to run before the document page or heading clicks work.
 */
#include "quotations/form/quotationsideactions.h"

#include "quotations/document/quotationcodecolumns.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/document/quotationlinesink.h"
#include "quotations/document/quotationlinetools.h"
#include "quotations/form/quotationpanels.h"
#include "quotations/form/tfteklif.h"
#include "quotations/records/quotationrecords.h"

#include "accounts/card/tfcarikart2.h"
#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "documents/deliveries/tmpstokq.h"
#include "framework/documents/tdokyonet.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/listedensec.h"
#include "framework/screens/screenbuilder.h"
#include "invoicing/dialogs/tfkdvtevkifat.h"
#include "platform/data/field.h"
#include "platform/db/sqlcondition.h"
#include "stock/lines/tfteklifstoksecim.h"
#include "stock/packages/tfpaketgiris.h"
#include "stock/status/tfstokbilgi.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::Dataset;

struct QuotationSideActions::Private
{
    Private(core::Session &session, Tfteklif &form, QuotationDocument &document, QuotationPanels &panels)
        : session(session)
        , form(form)
        , document(document)
        , panels(panels)
        , sink(document)
    {
    }

    core::Session &session;
    Tfteklif &form;
    QuotationDocument &document;
    QuotationPanels &panels;
    // Bound to the document for this object's whole life and handed to both the package and the
    // product selection dialogs.
    QuotationLineSink sink;
    // Null until build(); created with its page as parent, which therefore owns it.
    framework::TDokYonet *documents = nullptr;

    bool hasQuotation() const { return document.teklif.isActive() && !document.teklif.isEmpty(); }
    bool hasLine() const { return document.tekhar.isActive() && !document.tekhar.isEmpty(); }
    QString account() const { return hasQuotation() ? document.teklif.fieldByName(u"KODU"_s).asString().trimmed() : QString(); }

    /// The item of `field` on any page of the entry screen.
    QWidget *item(const QString &field) const
    {
        // Pages are searched in tab order and the first hit is returned, so an item repeated on a
        // later page is not seen. label() works the same way.
        for (int i = 0; i < form.PageGiris->count(); ++i)
            if (QWidget *found = framework::EkranItemBul(*form.PageGiris->widget(i), field))
                return found;
        return nullptr;
    }
    QLabel *label(const QString &caption) const
    {
        for (int i = 0; i < form.PageGiris->count(); ++i)
            if (QLabel *found = framework::LabelBul(*form.PageGiris->widget(i), caption))
                return found;
        return nullptr;
    }
};

QuotationSideActions::QuotationSideActions(core::Session &session, Tfteklif &form, QuotationDocument &document,
                                           QuotationPanels &panels)
    : d(std::make_unique<Private>(session, form, document, panels))
{
}

QuotationSideActions::~QuotationSideActions() = default;

// To be called once, as every call adds another page. The header dataset is handed over by
// address, so the document must outlive the page.
void QuotationSideActions::build()
{
    Tfteklif &form = d->form;
    auto *page = new QWidget(form.PageGiris);
    page->setObjectName(u"TabDokYonet"_s);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    form.PageGiris->addTab(page, u"Döküman Yönetimi"_s);
    d->documents = new framework::TDokYonet(d->session, page);
    d->documents->setObjectName(u"DokYonet1"_s);
    d->documents->DokMasterDataSet = &d->document.teklif;
    d->documents->DokBelgeDataSetFields = {u"TEKLIFNO"_s, u"KODU"_s};
    // These fields stand in the same order as those above: FISNO of the header beside TEKLIFNO of
    // the document record, KODU beside KODU. Change both lists together.
    d->documents->DokMasterDataSetFields = {u"FISNO"_s, u"KODU"_s};
    layout->addWidget(d->documents);

    // Takes the place of any earlier heading handler of the lines' level. It holds `this`, so this
    // object has to exist for as long as headings can be clicked.
    form.detailLevel().headingClicked = [this](int column) { cxGrid1DBTableView1ColumnHeaderClick(column); };
    // Opened on one record, the entry page showed before the page was made.
    DokumanYenile();
}

// The caption has to match a table entry exactly, case and accents included. An unknown caption
// gives an empty function, which must be tested before it is called.
std::function<void()> QuotationSideActions::operation(const QString &caption)
{
    using Handler = void (QuotationSideActions::*)();
    static const std::pair<const char *, Handler> handlers[] = {
        {"Cari Kart", &QuotationSideActions::CariKart1Click},
        {"Stok Kartı", &QuotationSideActions::StokBilgi1Click},
        {"Stok Bakiye Liste", &QuotationSideActions::StokBakiyeListe1Click},
        {"Stok Paket Seçimi", &QuotationSideActions::StokPaket1Click},
        {"Ürün Seçimi", &QuotationSideActions::rnSeimi1Click},
        {"Kur Güncelle", &QuotationSideActions::KurGncelle1Click},
        {"Kdv Dahil/Hariç", &QuotationSideActions::KdvDahilHari1Click},
        {"KDV Tevkifatı", &QuotationSideActions::KDVTevkifat1Click},
        {"Stok Fiyat Değişimi", &QuotationSideActions::StokFiyatDeiimi1Click},
        {"Teklif Detay Para Bir.Değişimi", &QuotationSideActions::eklifDetayKsmDvizKodlar1Click},
    };
    for (const auto &[name, handler] : handlers)
        if (caption == QString::fromUtf8(name))
            return [this, handler = handler] { (this->*handler)(); };
    return {};
}

void QuotationSideActions::lineLookup(const QString &fieldName)
{
    QuotationDocument &doc = d->document;
    Dataset &lines = doc.tekhar;
    if (!d->hasLine() || !d->form.linesEditable())
        return;
    const std::optional<core::CodeLookup> lookup =
        quotationLineLookup(fieldName, lines.fieldByName(u"STOKKOD"_s).asString(), d->account());
    if (!lookup)
        return;
    framework::LookupRequest request;
    request.table = lookup->table;
    request.condition = lookup->filter;
    request.order = lookup->order;
    request.keyField = lookup->key;
    // The search starts from what the field holds now.
    request.searchText = lines.fieldByName(fieldName).asString();
    const framework::LookupResult chosen = framework::ListedenSec(d->session, request);
    // A cancelled list or an empty row leaves the line as it was.
    if (!chosen || chosen->isEmpty())
        return;
    // The first value of the chosen row goes through the document's column exit instead of
    // straight into the field, so that the document's own handling of the change runs.
    doc.edtcolumn_exit(fieldName, chosen->first());
}

void QuotationSideActions::DurumKutusuKontrol(const QString &box)
{
    const Dataset &header = d->document.teklif;
    // An empty `box` records no click and only refreshes the states below. The click is handled
    // before refreshCompanions(), so that the items are enabled from the flags as they stand
    // afterwards.
    if (!box.isEmpty() && header.isEditing())
        d->document.followUpClicked(box, d->item(u"TEKKABUL"_s) ? AcceptanceBox::Shown : AcceptanceBox::Absent);
    d->panels.refreshCompanions();
    if (!d->hasQuotation())
        return;
    // Delivery can be ticked only on an accepted quotation: any TEKKABUL value other than "E", an
    // empty one included, disables both the box and its caption.
    const bool accepted = header.fieldByName(u"TEKKABUL"_s).asString() == QLatin1String("E");
    if (QWidget *delivered = d->item(u"TESLIMEDILDI"_s))
        delivered->setEnabled(accepted);
    if (QLabel *caption = d->label(u"Teslim Edildi"_s))
        caption->setEnabled(accepted);
}

void QuotationSideActions::DokumanYenile()
{
    // Does nothing before build() or while another page of the form is in front, so the documents
    // have to be refreshed again when the entry page is shown.
    if (d->documents && d->form.entryPageActive())
        d->documents->Dokuman_Refresh();
}

framework::TDokYonet *QuotationSideActions::DokYonet1() const
{
    return d->documents;
}

// Passes the four values on unchanged. KurGncelle1Click() gives this object to the rate dialog.
void QuotationSideActions::KurGuncelle(double nd1, double nd2, double nd3, double nd4)
{
    d->document.KurGuncelle(nd1, nd2, nd3, nd4);
}

void QuotationSideActions::CariKart1Click()
{
    // A blank account code ends here, so no card is looked up under an empty KODU.
    const QString account = d->account();
    if (account.isEmpty())
        return;
    const platform::SqlCondition ofAccount = platform::SqlCondition::equals(u"KODU"_s, account);
    // The form gets the quotation's number before the card opens, so it is already set while the
    // card is in use.
    d->form.setTekTakipYeniFisNo(d->document.teklif.fieldByName(u"FISNO"_s).asFloat());
    accounts::carikart2Ac(d->session, {.cCKP = core::DegerAl(d->session, u"KART"_s, u"CKP"_s, ofAccount).trimmed(),
                                       .csorgu = ofAccount,
                                       .cActivePage = u"1"_s,
                                       .SenderForm = &d->form});
}

void QuotationSideActions::StokBilgi1Click()
{
    if (!d->hasLine())
        return;
    // Only a line is required; the account code is empty when the header has no row.
    stock::stokbilgiAc(d->session, {.cStokKod = d->document.tekhar.fieldByName(u"STOKKOD"_s).asString().trimmed(),
                                    .cCariKod = d->account()});
}

void QuotationSideActions::StokPaket1Click()
{
    // Asks for an open line dataset rather than for a line, so a quotation without lines can be
    // filled too. The product selection below has the same conditions.
    if (d->hasQuotation() && d->document.tekhar.isActive() && d->form.linesEditable())
        stock::paketgirisAc(d->session, &d->sink, &d->form);
}

void QuotationSideActions::rnSeimi1Click()
{
    if (d->hasQuotation() && d->document.tekhar.isActive() && d->form.linesEditable())
        stock::TeklifStokSecimAc(d->session, stock::PickSender::Quotation, d->sink, &d->form);
}

void QuotationSideActions::KurGncelle1Click()
{
    if (d->hasQuotation())
        invoicing::furetimhar_kurAc(d->session, *this, &d->form);
}

void QuotationSideActions::KdvDahilHari1Click()
{
    d->document.removeVatFromLinePrice();
}

void QuotationSideActions::KDVTevkifat1Click()
{
    QuotationDocument &doc = d->document;
    // The order matters: the dialog opens only with a quotation, and the totals run again only
    // when it returns true. It is given the header dataset itself.
    if (d->hasQuotation() && invoicing::kdvtevkifatAc(d->session, doc.teklif))
        doc.retotal();
}

void QuotationSideActions::StokFiyatDeiimi1Click()
{
    refreshStockPrices(d->session, d->document);
}

void QuotationSideActions::eklifDetayKsmDvizKodlar1Click()
{
    changeLineCurrencies(d->session, d->document);
}

void QuotationSideActions::StokBakiyeListe1Click()
{
    // The two names tell the balance list which line columns to read; an open dataset without
    // lines is passed on as well.
    if (d->document.tekhar.isActive())
        documents::TmpStokqDoldur(d->session, d->document.tekhar, u"STOKKOD"_s, u"MIKTAR"_s);
}

void QuotationSideActions::cxGrid1DBTableView1ColumnHeaderClick(int column)
{
    framework::GridLevel &lines = d->form.detailLevel();
    const platform::Field *field = lines.fieldOf(column);
    // A column with no field behind it gives nothing to sort by, so the click is ignored.
    if (!field)
        return;
    sortLinesPermanently(d->session, d->document, field->name(), lines.captionOf(column));
}

} // namespace vexa::quotations
