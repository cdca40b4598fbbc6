/*
 * Joins a quotation's datasets, its entry pages and the helpers that work on them into one form.
 * The constructor makes the document and most helpers; MasterShow then lays out the line grid,
 * fills the pages from their screens and lets the helpers build on them. Menu entries run a
 * handler of the form or an action of the side actions, while the overridden hooks of the base
 * form pass saving, deleting and page changes on to the binding, the panels and the approval
 * panel. The approval panel is made late in MasterShow, so hooks that may run earlier test for it.
 * On closing, the sending form is told which quotation was opened and saved.
 */
#include "quotations/form/tfteklif.h"

#include "quotations/approval/approvalpanel.h"
#include "quotations/conversion/quotationorder.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/form/quotationactivities.h"
#include "quotations/form/quotationpanels.h"
#include "quotations/form/quotationsideactions.h"
#include "quotations/import/workbookimport.h"
#include "quotations/outputs/quotationoutputs.h"
#include "quotations/outputs/quotationword.h"
#include "quotations/quotationsmessages.h"
#include "quotations/records/quotationrecords.h"
#include "quotations/revisions/quotationrevision.h"
#include "quotations/save/quotationbinding.h"
#include "quotations/save/quotationgates.h"
#include "quotations/save/quotationsave.h"
#include "quotations/texts/quotationtexts.h"
#include "quotations/tools/amount/tftekliftutar.h"
#include "quotations/tools/discounts/tfteklif_iskonto.h"
#include "quotations/tools/split/tfteklifayir.h"
#include "quotations/tools/sizing/tfdiversitehesabi.h"

#include "accounts/card/accountcardrefresh.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "quotations/quotationsparameters.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/export/cxgridexport.h"
#include "framework/lists/printlist.h"
#include "framework/logview/tflogviewm.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/forms/menuitems.h"
#include "framework/screens/screenbuilder.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/invoicingmessages.h"
#include "framework/lists/gridlistlayout.h"
#include "platform/data/field.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// The lines' columns that offer a lookup.
const QStringList ButtonColumns{u"STOKKOD"_s, u"BIRIM"_s,  u"DOVKOD"_s,   u"PKODU"_s, u"PRJNO"_s,
                                u"OZELKOD"_s, u"FOZELKOD"_s, u"TEKGRUP1"_s, u"MODEL"_s, u"URUN"_s,
                                u"TEKGRUP"_s, u"MAHAL"_s,  u"ADRESKOD"_s};

/// When an entry of the operations menu shows.
enum class Shown {
    Always,
    Never,
    /// Sales quotations only.
    Sales,
    /// With the approval workflow on and the entry's right.
    WorkflowAndRight,
    /// With the entry's right.
    Right,
};

/// One entry of the operations menu: its caption, shortcut and when it
/// shows; entries without a handler of this form warn that their window is
/// still to come.
struct Operation
{
    // Also the key by which buildOperations asks the side actions for a handler, so a caption
    // changed only here loses its action and falls back to the warning.
    const char *caption;
    QKeySequence key;
    Shown shown = Shown::Always;
    // Read only for Shown::Right and Shown::WorkflowAndRight; with the other values a right named
    // here has no effect.
    const char *right = "";
    void (Tfteklif::*handler)() = nullptr;
};

// The list is built on the first call and shared by later forms. Its order is the order in which
// the entries are added to the menu.
const QList<Operation> &operations()
{
    using K = QKeySequence;
    static const QList<Operation> list{
        {"Word Dökümü", K(Qt::Key_F12), Shown::Always, "", &Tfteklif::WordDkm1Click},
        {"Word Dökümü (Grup Bazlı)", K(), Shown::Always, "", &Tfteklif::WordDkm2Click},
        {"PDF Dökümü", K(Qt::Key_F10), Shown::Always, "", &Tfteklif::PDFablonu1Click},
        {"PDF Dökümü (Alternatif Teklif)", K(Qt::SHIFT | Qt::Key_F5)},
        {"PDF Dökümü (Özel Dizayn)", K(Qt::SHIFT | Qt::Key_F12), Shown::Always, "", &Tfteklif::TeklifOlustur1Click},
        {"Excel Dökümü", K(Qt::Key_F11), Shown::Always, "", &Tfteklif::ExcelDokum1Click},
        {"Txt Form Dökümü", K(Qt::Key_F4), Shown::Never},
        {"Txt Dökümü", K(), Shown::Never},
        {"Siparişe Geçiş", K(Qt::Key_F7), Shown::Right, "TEKLIF_SIPARIS_GECIS", &Tfteklif::SipariseGecis1Click},
        {"İrsaliye Geçiş", K()},
        {"Fatura Geçiş", K()},
        {"Servis Fişi Geçiş", K()},
        {"Yeni Servis Fişi", K()},
        {"Oto Servis Fiş Geçişi", K(), Shown::Never},
        {"Cari Kart", K(Qt::Key_F5)},
        {"Stok Kartı", K(Qt::Key_F8)},
        {"Stok Fiyat Bilgi", K(Qt::SHIFT | Qt::Key_F8)},
        {"Araç Kartı", K(), Shown::Never},
        {"Stok Bakiye Liste", K()},
        {"Kopyasını Oluştur", K(Qt::Key_F3)},
        {"Konuma Göre Ayır", K(), Shown::Always, "", &Tfteklif::KonumaGoreAyir1Click},
        {"Yeni Revizyon", K(), Shown::Always, "", &Tfteklif::RevizeOlarakKaydet1Click},
        {"Revizyona Uğramış Teklifler", K(), Shown::Always, "", &Tfteklif::RevizeTeklifler1Click},
        {"Teklif/Stok Karşılaştırma", K(), Shown::Always, "", &Tfteklif::eklifStokKarlatrma1Click},
        {"Maliyetler", K(), Shown::Right, "STOK_MALIYETLST"},
        {"Maliyet Çalışması", K(Qt::CTRL | Qt::Key_F10), Shown::Never},
        {"Ürün Seçimi", K(Qt::Key_F9)},
        {"Yedek Parça", K(), Shown::Never},
        {"Stok Paket Seçimi", K(Qt::CTRL | Qt::Key_F6)},
        {"Kur Güncelle", K()},
        {"Kdv Dahil/Hariç", K(Qt::CTRL | Qt::Key_K)},
        {"Notlar", K(Qt::ALT | Qt::Key_F1), Shown::Always, "", &Tfteklif::Notlar1Click},
        {"Ödeme Planı", K(Qt::SHIFT | Qt::Key_F9)},
        {"KDV Tevkifatı", K(Qt::CTRL | Qt::Key_F12)},
        {"Tutar Değişim-İPTAL", K(), Shown::Never, "", &Tfteklif::TutarDegisim1Click},
        {"Ara Toplam Değişim", K(Qt::CTRL | Qt::Key_F9), Shown::Right, "ARATUTAR_DEG"},
        {"Stok Fiyat Değişimi", K()},
        {"Teklif Kilidini Aç", K(), Shown::WorkflowAndRight, "TEKLIF_KILITAC", &Tfteklif::TeklifKilidiniAc1Click},
        {"Teklif Kalemlerini Sil", K(), Shown::Right, "TEKLIF_KALEMSIL"},
        {"Excel'den Data Alım", K(Qt::SHIFT | Qt::Key_F7), Shown::Always, "", &Tfteklif::ExceldenVeriAktar1Click},
        {"Excel'e Data Aktar", K(), Shown::Always, "", &Tfteklif::ExceleDataAktar1Click},
        {"Teklif Detay Kısım  Iskontoları", K(Qt::ALT | Qt::Key_D), Shown::Always, "", &Tfteklif::TeklifDetayKisimIskontolari1Click},
        {"Teklif Detay Para Bir.Değişimi", K(Qt::CTRL | Qt::Key_A)},
        {"Excel Hesap Dosyası", K(Qt::CTRL | Qt::Key_E), Shown::Never},
        {"Diversite Hesabı", K(), Shown::Sales, "", &Tfteklif::DiversiteHesabi1Click},
        {"Teklif Form Dizayn", K(Qt::SHIFT | Qt::Key_F4), Shown::Always, "", &Tfteklif::FatDizayn1Click},
        {"PDF Dizaynı", K(Qt::SHIFT | Qt::Key_F10), Shown::Always, "", &Tfteklif::PDFDizayn1Click},
        {"Excel Form Dizaynı", K(Qt::SHIFT | Qt::Key_F11), Shown::Always, "", &Tfteklif::ExcelDizayn1Click},
        {"Txt Form Dizaynı", K(), Shown::Never},
    };
    return list;
}

} // namespace

// The order of the members matters. The binding and the revision are constructed with the
// document, so it stands first. Destruction runs backwards: the outputs, approval panel,
// activities and side actions, which were handed the panels or a part of them, go before the
// panels, and the document goes last.
struct Tfteklif::Private
{
    Private(core::Session &session, const QString &fisTuru, double project)
        : document(session, fisTuru, project)
        , binding(session, document)
        , revision(session, document)
    {
    }

    QuotationDocument document;
    QuotationBinding binding;
    QuotationRevision revision;
    /// The entry pages after the first: İndirimler, Sevkiyat, Hatırlatma,
    /// Sistem, Diğer.
    QList<QWidget *> pages;
    /// The key of the quotation saved last; 0 when none was.
    double savedFisno = 0;
    /// The stored quotation the form first showed, which a sending board
    /// is told of when the form closes.
    double openedFisno = 0;
    std::unique_ptr<QuotationPanels> panels;
    /// Goes before the document, whose lines its editor shows.
    std::unique_ptr<QuotationTexts> texts;
    std::unique_ptr<QuotationSideActions> sideActions;
    std::unique_ptr<QuotationActivities> activities;
    // Null until buildPanels makes it.
    std::unique_ptr<ApprovalPanel> approval;
    std::unique_ptr<QuotationOutputs> outputs;
};

Tfteklif::Tfteklif(core::Session &session, const QString &fisTuru, double project, QWidget *parent)
    : TfBaseFormDBMD2(session, parent)
    , d(std::make_unique<Private>(session, fisTuru, project))
{
    setObjectName(u"fteklif"_s);
    FnPrjNo = project;
    setMaster(d->document.teklif, u"teklif"_s);
    setDetail(d->document.tekhar, u"tekhar"_s, QuotationDocument::lineTable());
    // The position of a tab is its meaning later on: MasterShow pairs the pages with its screens
    // by index, and buildPanels takes page 0 for the panels, 3 for the authorisation code and 4
    // for the texts. A tab inserted in the middle shifts them all.
    for (const auto &[caption, name] : {std::pair{u"İndirimler"_s, u"TabIndirim"_s}, std::pair{u"Sevkiyat"_s, u"TabSevkiyat"_s},
                                        std::pair{u"Hatırlatma"_s, u"TabHatirlatma"_s}, std::pair{u"Sistem"_s, u"TabSistem"_s},
                                        std::pair{u"Diğer"_s, u"TabDiger"_s}}) {
        auto *tab = new QWidget(PageGiris);
        tab->setObjectName(name);
        PageGiris->addTab(tab, caption);
        d->pages << tab;
    }
    // Comes before the side actions and the activities, whose constructors are given the panels by
    // reference.
    d->panels = std::make_unique<QuotationPanels>(session, *this, d->document);
    d->texts = std::make_unique<QuotationTexts>(*this, d->document);
    d->sideActions = std::make_unique<QuotationSideActions>(session, *this, d->document, *d->panels);
    d->activities = std::make_unique<QuotationActivities>(session, *this, d->document, *d->panels);
    d->outputs = std::make_unique<QuotationOutputs>(session, d->document, this);
    d->outputs->documentsChanged = [this] { DokumanYenile(); };
    d->outputs->optionalItems = &d->panels->optionalItems();
    // Worked out at each call, so the save gets the row height the grid has at that moment, and 0
    // while there is no line view.
    d->binding.quotationSave().rowHeight = [this] {
        const QTableView *view = detailView();
        return view ? view->verticalHeader()->defaultSectionSize() : 0;
    };
}

// The members are destroyed after this body but before the base class and its child widgets, so
// without the call the controls would outlive the datasets they are bound to.
Tfteklif::~Tfteklif()
{
    // The pages' controls show the document's datasets, which go first.
    destroyPages();
}

QuotationDocument &Tfteklif::document() const
{
    return d->document;
}

// The steps depend on each other: cmodul must be set before any right is checked, the pages need
// their screens before the check boxes on them can be found, and the panels are built before the
// side actions and the activities.
void Tfteklif::MasterShow()
{
    QuotationDocument &doc = d->document;
    const bool given = doc.fisTuru() == messages::Given;
    cTblName = u"TEKLIF"_s;
    cPKey = QStringList{u"FISNO"_s};
    cmodul = quotationModule(doc.fisTuru());
    objkod = given ? u"0152"_s : u"0157"_s;
    framework::FormatAyarlaDxMem(doc.tekhar, session());
    framework::GridLevel &lines = layOutDetailGrid(u"L_TEKHAR"_s, ButtonColumns);
    // The amounts and the net are computed; the unit price is typed only
    // with its right (the price lookup still sets it).
    QStringList readOnly{u"TUTAR"_s, u"TUTARTL"_s, u"NETTUTAR"_s, u"KDVDAH"_s};
    if (!core::IslemYetkisi(session(), cmodul, u"TEKLIF_FIYATDEG"_s, core::Notify::Silent))
        readOnly << u"FIYAT"_s;
    // A firm's grid layout may lack some of these columns; CxGridKolonBul then gives a negative
    // index and the name is passed over.
    for (const QString &name : std::as_const(readOnly))
        if (const int column = framework::CxGridKolonBul(lines, name); column >= 0)
            lines.column(column).readOnly = true;
    TfBaseFormDBMD2::MasterShow();
    bindSave();
    // The further pages, each from its screen.
    const QStringList screens{u"0156"_s, u"0158"_s, u"0161"_s, u"0159"_s, u"0151"_s};
    // Screens and pages pair by position: "0156" fills İndirimler and "0151" fills Diğer. The loop
    // counts the screens, so a sixth one without a sixth page would index past the end of
    // d->pages.
    for (qsizetype i = 0; i < screens.size(); ++i)
        framework::EkranItemleriOlustur(session(), *this, screens[i], &doc.teklif, *d->pages[i], framework::FormRow::Ignore,
                                        framework::ScreenSource::Firm);
    // The discounts' captions are the firm's.
    for (std::size_t i = 0; i < parameters::DiscountCaptions.size(); ++i)
        if (QLabel *label = framework::LabelBul(*d->pages[0], u"İskonto %1 %"_s.arg(i + 1)))
            label->setText(parameters::DiscountCaptions[i].read(session()) + u" %"_s);
    // The window is called as its menu entry, not as its entry page.
    setWindowTitle(given ? messages::GivenTitle : messages::ReceivedTitle);
    // Needs cmodul, set above, for the rights of the entries.
    buildOperations(given);
    // A ticked follow-up box clears the other five once it has written its
    // own value.
    for (const QString &flag : followUpFlags())
        for (QWidget *page : QList<QWidget *>{TabGiris1} + d->pages)
            if (auto *box = qobject_cast<QCheckBox *>(framework::EkranItemBul(*page, flag)))
                connect(box, &QCheckBox::clicked, this, [this, flag] { DurumKutusuKontrol(flag); });
    // Connects the follow-up boxes a second time, to refresh the companion items. Qt runs slots in
    // the order they were connected, so on a click the other flags are settled by
    // DurumKutusuKontrol before the companions read them.
    buildPanels();
    d->sideActions->build();
    d->activities->build();
    // Only a new record still being inserted takes the opener's values, and a blank or invalid one
    // leaves the field as it is. No NoChangeScope is opened here, unlike in loadEntryRecord, so
    // the values count as edits. A draft comes later still, as teklifAc hands it over after this
    // method.
    if (lyeni && doc.teklif.state() == platform::Dataset::State::Insert) {
        if (!FcKodu.trimmed().isEmpty())
            doc.teklif.fieldByName(u"KODU"_s).setValue(FcKodu);
        if (FdTarih.isValid())
            doc.teklif.fieldByName(u"TARIH"_s).setValue(FdTarih);
        if (!cTakipRefno.trimmed().isEmpty())
            doc.teklif.fieldByName(u"TAKIPREFNO"_s).setValue(cTakipRefno);
    }
}

void Tfteklif::buildPanels()
{
    QuotationDocument &doc = d->document;
    // The unit price in the local currency, beside the line's own.
    doc.tekhar.fieldByName(u"FIYATTL"_s).setDisplayFormat(framework::numberFormat(session().slot<core::Formats>().CarDecTeklif));
    framework::GridLevel &lines = detailLevel();
    // The column is added only when the grid layout does not hold it already, which keeps it from
    // appearing twice; the grid needs rebuilding only in that case.
    if (framework::CxGridKolonBul(lines, u"FIYATTL"_s) < 0) {
        lines.addColumn(u"FIYATTL"_s, u"Fiyat TL"_s, 90).readOnly = true;
        cxGrid1->rebuild();
    }
    d->panels->build(*d->pages[0], parameters::ApprovalWorkflow.read(session()));
    d->texts->build(*d->pages[4]);
    // The authorisation code offers the codes the user holds.
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*d->pages[3], u"YETKIKODU"_s)))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(session()));
    // The companion items follow their flags as the boxes are clicked.
    QStringList flags = followUpFlags();
    // These two flags have companion items but are not follow-up flags, so a click on them
    // refreshes the companions without clearing any other box.
    flags << u"BAYIYONL"_s << u"COKLUADRES"_s;
    for (const QString &flag : std::as_const(flags))
        for (QWidget *page : QList<QWidget *>{TabGiris1} + d->pages)
            if (auto *box = qobject_cast<QCheckBox *>(framework::EkranItemBul(*page, flag)))
                connect(box, &QCheckBox::clicked, this, [this] { d->panels->refreshCompanions(); });
    // Made after the panels are built, since it works on them. The first callback runs a step of
    // the approval through the quiet save, ending in the same post as the save button; the second
    // asks for the state of the lines when called, not as it is now.
    d->approval = std::make_unique<ApprovalPanel>(
        session(), *this, doc, *d->panels,
        [this](const std::function<void()> &step) { d->binding.saveQuietly(step, [this] { btnpostClick(); }); },
        [this] { return linesModified(); });
    // Opened on one record, the entry page showed before its pages were made.
    if (entryPageActive())
        showEntryPanels();
    else
        d->approval->listShown();
}

void Tfteklif::TabSheet1Show()
{
    TfBaseFormDBMD2::TabSheet1Show();
    showEntryPanels();
}

// Brings everything on the entry page that depends on the current record up to date. It runs when
// the page is shown, at the end of buildPanels and after refreshHeader has read the record again.
void Tfteklif::showEntryPanels()
{
    d->panels->DetayYenile();
    // Without a box name no flag is cleared; only the companion items follow the flags as stored.
    DurumKutusuKontrol();
    d->panels->refreshNoteMarker();
    DokumanYenile();
    // The base MasterShow can show the entry page before the approval panel exists. buildPanels
    // makes up for it by calling this method again once the panel is there.
    if (d->approval)
        d->approval->entryShown();
}

void Tfteklif::TabSheet2Show()
{
    TfBaseFormDBMD2::TabSheet2Show();
    // A list shown before the panel exists is made up for in buildPanels, which calls listShown
    // itself when the entry page is not active.
    if (d->approval)
        d->approval->listShown();
}

void Tfteklif::dSourceStateChange()
{
    TfBaseFormDBMD2::dSourceStateChange();
    // The header's state can change while the form is still being set up, before buildPanels has
    // run.
    if (d->approval)
        d->approval->stateChanged();
}

void Tfteklif::dSourceDataChange(const platform::Field *field)
{
    TfBaseFormDBMD2::dSourceDataChange(field);
    // `field` may be null, so it is tested before its name is read. Changes to fields other than
    // FISNO leave the marker alone.
    if (field && field->name() == QLatin1String("FISNO"))
        d->panels->refreshNoteMarker();
}

QuotationPanels &Tfteklif::panels() const
{
    return *d->panels;
}

// May be called only after MasterShow, as the pointer is null until buildPanels has run.
ApprovalPanel &Tfteklif::approvalPanel() const
{
    return *d->approval;
}

// Adds every entry of the list, hidden ones too, and then settles which show. Must run after
// cmodul is set, because the rights are asked within that module.
void Tfteklif::buildOperations(bool given)
{
    core::Session &s = session();
    const bool workflow = parameters::ApprovalWorkflow.read(s);
    for (const Operation &entry : operations()) {
        const QString caption = QString::fromUtf8(entry.caption);
        // A handler of the form takes precedence; the side actions are asked for the caption only
        // when the entry has none.
        const std::function<void()> side = entry.handler ? nullptr : d->sideActions->operation(caption);
        QAction *action = entry.handler
                              ? framework::addMenuItem(*this, *PpMenuMD, caption, QString(), entry.key, entry.handler)
                              : framework::addMenuItem(*this, *PpMenuMD, caption, QString(), entry.key, side);
        // Neither the form nor the side actions handle the entry, so a click gives the warning
        // instead of doing nothing.
        if (!entry.handler && !side)
            connect(action, &QAction::triggered, this, [] { core::notYetAvailable(); });
        const QString right = QString::fromUtf8(entry.right);
        switch (entry.shown) {
        case Shown::Always:
            break;
        case Shown::Never:
            action->setVisible(false);
            break;
        case Shown::Sales:
            action->setVisible(given);
            break;
        case Shown::WorkflowAndRight:
            // With the workflow off the entry is hidden whatever the user's rights, and the right
            // is not asked at all.
            action->setVisible(workflow && core::IslemYetkisi(s, cmodul, right, core::Notify::Silent));
            break;
        case Shown::Right:
            action->setVisible(core::IslemYetkisi(s, cmodul, right, core::Notify::Silent));
            break;
        }
    }
}

// Opens the list of print designs for the quotation, unless onay_kont refuses. The request carries
// pointers to the form's own datasets, not copies, and the account code as the value to locate by.
void Tfteklif::FatDizayn1Click()
{
    QuotationDocument &doc = d->document;
    if (!onay_kont(session(), doc.teklif))
        return;
    framework::PrintListRequest request;
    request.FRkodu = u"F_TEK1"_s;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &doc.tekhar;
    request.FDSetMaster = &doc.teklif;
    request.FLocateDataSetKeyField = u"KODU"_s;
    request.FLocateDataSetKeyValue = doc.teklif.fieldByName(u"KODU"_s).asString();
    request.FSenderForm = this;
    framework::RaporListesiAc(session(), request);
}

// Does nothing without an open header, a row in it and a FISNO, since the window is opened by that
// key alone.
void Tfteklif::DiversiteHesabi1Click()
{
    const platform::Dataset &header = d->document.teklif;
    if (!header.isActive() || header.isEmpty() || header.fieldByName(u"FISNO"_s).isNull())
        return;
    diversitehesabiAc(session(), *this, header.fieldByName(u"FISNO"_s).asFloat());
}

void Tfteklif::PDFablonu1Click()
{
    d->outputs->pdfDokum();
}

void Tfteklif::TeklifOlustur1Click()
{
    d->outputs->pdfGrouped();
}

void Tfteklif::PDFDizayn1Click()
{
    d->outputs->pdfDizayn();
}

void Tfteklif::ExcelDokum1Click()
{
    d->outputs->excelDokum();
}

void Tfteklif::ExcelDizayn1Click()
{
    d->outputs->excelDizayn();
}

QuotationOutputs &Tfteklif::outputs() const
{
    return *d->outputs;
}

// Opens the comparison through the registry, by name, with the kind and the key as named extras.
// The names are plain strings, so the compiler does not notice one that differs from what the
// opener reads.
void Tfteklif::eklifStokKarlatrma1Click()
{
    const QuotationDocument &doc = d->document;
    core::OpenerCall call{.session = session(), .sender = this};
    call.extras = {{u"cTip"_s, u"T"_s},
                   {u"cFisTuru"_s, doc.fisTuru()},
                   {u"nFisNo"_s, doc.teklif.fieldByName(u"FISNO"_s).asFloat()}};
    session().registry().part<core::FormOpeners>().open(u"stokteklistAc"_s, call);
}

void Tfteklif::recordSaved()
{
    // The lines as stored, without their components.
    d->binding.saved();
    TfBaseFormDBMD2::recordSaved();
    // Read after the save and kept for FormClose. Each further save replaces it, so the sender
    // hears of the last one.
    d->savedFisno = d->document.teklif.fieldByName(u"FISNO"_s).asFloat();
    d->panels->refreshApprovalSteps();
    if (d->approval)
        d->approval->OnayButonDurum();
}

void Tfteklif::loadEntryRecord()
{
    // The stored quotation comes in as it was saved: its fields are not
    // edits, so their handlers neither re-total nor fill anything in.
    const invoicing::NoChangeScope quiet(d->document.NoChange);
    TfBaseFormDBMD2::loadEntryRecord();
    // Taken once, from the first stored record: a form opened on quotation 120 that later loads
    // 125 keeps 120. A form opened for a new quotation leaves it at 0.
    if (d->openedFisno == 0 && !lyeni)
        d->openedFisno = d->document.teklif.fieldByName(u"FISNO"_s).asFloat();
}

// Reading the lines sets their fields too, so the same guard is held until the base has read them
// all.
void Tfteklif::readLines()
{
    const invoicing::NoChangeScope quiet(d->document.NoChange);
    TfBaseFormDBMD2::readLines();
}

void Tfteklif::startNewRecord()
{
    TfBaseFormDBMD2::startNewRecord();
    // A new quotation opens on its first line, which the next line or the
    // save drops while nothing is typed into it.
    platform::Dataset &lines = d->document.tekhar;
    // Lines that the base has already put into the new record are kept; only an open, empty and
    // editable set gets the blank one.
    if (lines.isActive() && lines.isEmpty() && linesEditable())
        lines.append();
    if (d->approval)
        d->approval->OnayButonDurum();
}

// Hangs both on the form's one editor, the save's binding first and the revision after it.
// MasterShow calls it once the base class has set itself up.
void Tfteklif::bindSave()
{
    d->binding.bind(editor());
    d->revision.bind(editor());
}

void Tfteklif::dSetBeforeEdit()
{
    // No result is looked at, so the edit goes on after the warning unless the call throws.
    warnIfClosed(session(), d->document.teklif);
    TfBaseFormDBMD2::dSetBeforeEdit();
}

// The base form's checks come first. No result is tested here, so a check that refuses has to
// throw, and one that throws in the base keeps checkSave from running. dSetBeforeDeleteCheck works
// the same way.
void Tfteklif::dSetBeforePostCheck()
{
    TfBaseFormDBMD2::dSetBeforePostCheck();
    d->binding.checkSave();
}

void Tfteklif::linesWritten()
{
    TfBaseFormDBMD2::linesWritten();
    d->binding.linesWritten();
}

void Tfteklif::dSetBeforeDeleteCheck()
{
    TfBaseFormDBMD2::dSetBeforeDeleteCheck();
    d->binding.checkDeletion();
}

void Tfteklif::SpeedButton1Click()
{
    // Under the approval workflow a line goes only while the quotation is
    // open to its approver, or new.
    const platform::Dataset &header = d->document.teklif;
    // mayApprove is asked only for a stored quotation under the workflow. When it says no, the
    // line stays and this method shows no message of its own.
    if (parameters::ApprovalWorkflow.read(session()) && header.state() != platform::Dataset::State::Insert
        && !mayApprove(session(), header))
        return;
    TfBaseFormDBMD2::SpeedButton1Click();
}

void Tfteklif::TeklifKilidiniAc1Click()
{
    // Saved as the save button saves, so the form and its list show it reopened.
    if (d->binding.unlock(cmodul, linesModified(), [this] { btnpostClick(); }))
        d->approval->OnayButonDurum();
}

QuotationTexts &Tfteklif::texts() const
{
    return *d->texts;
}

void Tfteklif::AciklamaEkle(const QString &cFldName, const QString &cStokKod, const QString &cFd)
{
    d->texts->AciklamaEkle(cFldName, cStokKod, cFd);
}

void Tfteklif::Notlar1Click()
{
    d->texts->Notlar1Click();
}

void Tfteklif::ExceldenVeriAktar1Click()
{
    if (ExceldenVeriAktar(session(), d->document))
        DokumanYenile();
}

void Tfteklif::ExceleDataAktar1Click()
{
    framework::ExportCxGridToXls(session(), detailLevel());
}

// The two Word entries differ in one flag, false here and true for the one the menu calls "Grup
// Bazlı". unsaved() goes along so that the output knows of pending changes, and the chooser is the
// one the other outputs hold. The documents are listed again only when the output reports success.
void Tfteklif::WordDkm1Click()
{
    if (quotationWordOutput(session(), d->document, this, unsaved(), false, d->outputs->chooser))
        DokumanYenile();
}

void Tfteklif::WordDkm2Click()
{
    if (quotationWordOutput(session(), d->document, this, unsaved(), true, d->outputs->chooser))
        DokumanYenile();
}

// The revision gets the state of the lines and a way to post the form, so it can save through the
// same path as the save button.
bool Tfteklif::RevizeOlarakKaydet(bool lUyari)
{
    return d->revision.RevizeOlarakKaydet(lUyari, linesModified(), [this] { btnpostClick(); });
}

void Tfteklif::RevizeOlarakKaydet1Click()
{
    RevizeOlarakKaydet(true);
}

// Shows rows of the log tables, not quotations. Both conditions must hold: for quotation 120, log
// rows with another LOGTIP than "R" stay out, as do the "R" rows of other quotations.
void Tfteklif::RevizeTeklifler1Click()
{
    const double fisno = d->document.teklif.fieldByName(u"FISNO"_s).asFloat();
    framework::LogViewMAc(session(), u"Revizyona Uğramış Teklifler"_s, u"TEKLIF_LOG"_s, u"TEKHAR_LOG"_s, u"0157"_s,
                          platform::SqlCondition::equals(u"FISNO"_s, fisno) && platform::SqlCondition::equals(u"LOGTIP"_s, u"R"_s),
                          this);
}

bool Tfteklif::isEditing() const
{
    return d->document.teklif.isEditing();
}

// Unlike the overload with lUyari, this one is given neither the state of the lines nor a way to
// post: it works from the FISNO of the current header alone.
void Tfteklif::RevizeOlarakKaydet()
{
    d->revision.writeStoredRevision(d->document.teklif.fieldByName(u"FISNO"_s).asFloat());
}

// Reads the list again, and the record too when the entry page is showing. It does not look after
// unsaved edits; the discounts' reload cancels the edit before calling it.
void Tfteklif::refreshHeader()
{
    refreshList(false);
    if (entryPageActive()) {
        loadEntryRecord();
        showEntryPanels();
    }
}

// The gate for actions that work on the stored rows rather than on the screen. With no record it
// answers false silently; with unsaved changes it asks the user to save first and answers false.
bool Tfteklif::shownAsStored() const
{
    const platform::Dataset &header = d->document.teklif;
    if (!header.isActive() || header.isEmpty())
        return false;
    if (holdsUnsavedChanges(header, linesModified())) {
        core::UyariGoster(invoicing::messages::SaveFirst);
        return false;
    }
    return true;
}

void Tfteklif::TeklifDetayKisimIskontolari1Click()
{
    QuotationDocument &doc = d->document;
    // The discounts are written at once, so nothing else may go with them.
    if (!shownAsStored())
        return;
    // Both callbacks run on this form. The save passes an empty step, so only the post itself is
    // done.
    Teklif_iskontoAc(session(), doc,
                     {.save = [this] { d->binding.saveQuietly({}, [this] { btnpostClick(); }); },
                      .reload =
                          [this] {
                              // The edit is dropped before the record is read again, because the
                              // form's copy no longer matches what the discounts wrote.
                              cancelEdit();
                              refreshHeader();
                          }},
                     this);
}

void Tfteklif::TutarDegisim1Click()
{
    teklifTutarDegistir(session(), d->document, this);
}

void Tfteklif::KonumaGoreAyir1Click()
{
    // The split copies the quotation as stored.
    if (shownAsStored())
        TeklifAyirAc(session(), {d->document.teklif.fieldByName(u"FISNO"_s).asFloat()});
}

void Tfteklif::FormClose(QCloseEvent &event)
{
    TfBaseFormDBMD2::FormClose(event);
    // The base form can refuse the close; the form then stays open and no sender is told anything.
    if (!event.isAccepted())
        return;
    // The caller's refresh never stops the close.
    const double stepped = d->approval ? d->approval->nTekTakipYeniFisNo() : 0;
    // A quotation the approval panel stepped on to counts before the one saved here: with 120
    // saved and 131 from the panel, 131 is reported. With neither, the value is 0.
    const double saved = stepped > 0 ? stepped : d->savedFisno;
    // The sender is tried for each of the three interfaces in turn, and one that offers several is
    // told through each. A dynamic_cast gives null for a sender of another kind or none at all. An
    // exception is swallowed, but it also skips the calls after it.
    try {
        if (accounts::AccountCardRefresh *card = accounts::accountCardRefreshOf(SenderForm.data()))
            card->Teklif_Refresh();
        if (auto *project = dynamic_cast<ProjectQuotations *>(SenderForm.data()))
            project->teklif_refresh();
        if (auto *board = dynamic_cast<QuotationBoard *>(SenderForm.data())) {
            // A board may be given 0 as the saved key, when the form closes without a save. For an
            // existing quotation it also gets the key first shown, so 120 opened and 131 saved
            // arrive as a pair.
            if (lyeni)
                board->quotationAdded(saved);
            else
                board->quotationChanged(d->openedFisno, saved);
        }
    } catch (...) {
    }
}

QuotationSideActions &Tfteklif::sideActions() const
{
    return *d->sideActions;
}

QuotationActivities &Tfteklif::activities() const
{
    return *d->activities;
}

void Tfteklif::Aktivite_Refresh()
{
    d->panels->Aktivite_Refresh();
}

void Tfteklif::Tekharop_Refresh()
{
    d->panels->Tekharop_Refresh();
}

void Tfteklif::DurumKutusuKontrol(const QString &box)
{
    d->sideActions->DurumKutusuKontrol(box);
}

void Tfteklif::DokumanYenile()
{
    d->sideActions->DokumanYenile();
}

// Writes the same field as recordSaved, so a later save replaces it, and a positive number from
// the approval panel still goes before it in FormClose.
void Tfteklif::setTekTakipYeniFisNo(double fisno)
{
    d->savedFisno = fisno;
}

// A quotation still being inserted counts as unsaved even when nothing has been typed into it.
bool Tfteklif::unsaved() const
{
    return d->document.teklif.state() == platform::Dataset::State::Insert || hasChanges();
}

// The column's name is all the lookup needs; the other two arguments are ignored.
void Tfteklif::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    d->sideActions->lineLookup(fieldName);
}

void Tfteklif::SipariseGecis1Click()
{
    SiparisGec2();
}

void Tfteklif::SiparisGec2()
{
    // The qualified name is needed: inside the class, a plain SiparisGec2 would find this member
    // and hide the free function that does the work.
    quotations::SiparisGec2(session(), d->document.teklif, this);
    // The quotation's lines return to their first record.
    if (d->document.tekhar.isActive() && !d->document.tekhar.isEmpty())
        d->document.tekhar.first();
}

} // namespace vexa::quotations
