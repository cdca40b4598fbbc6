/*
 * Runs the entry form of a stock slip: it ties the document's header and lines to the base form's
 * editing, saving and deleting, and adds the slip's pages, menu items and locks. The constructor
 * wires datasets and menus; MasterShow completes what depends on the slip's kind, the rights and
 * the line grid. On a save the overrides hand over to the document's SlipSave and afterwards
 * refresh items and summary. Item code and quantity of lines that belong to a waybill are locked
 * in the grid, and takeWaybills brings further waybill lines onto the slip in one transaction.
 */
#include "invoicing/slipform/turetimhar.h"

#include "framework/forms/menuitems.h"
#include "invoicing/addlines/linelinks.h"
#include "invoicing/addlines/waybillsummary.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/slipform/documentoutput.h"
#include "invoicing/slipform/tffat_siparis.h"
#include "invoicing/slipform/tools/codenames.h"
#include "invoicing/slipform/tools/deletionhooks.h"
#include "invoicing/slipform/tools/headerlookups.h"
#include "invoicing/slipform/tools/menutitle.h"
#include "invoicing/slipform/tools/notepages.h"
#include "invoicing/slipform/tools/printchecks.h"
#include "invoicing/slipform/tools/gridtools.h"
#include "invoicing/slipform/tools/slipmenutools.h"
#include "invoicing/slips/slipdeletion.h"
#include "invoicing/slips/slipsave.h"
#include "invoicing/waybillpick/waybillpick.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "documents/deliveries/talepkarsilamaguncelle.h"
#include "framework/forms/recordeditor.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/datasetchange.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/transaction.h"
#include "platform/abort.h"
#include "platform/usererror.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;
using platform::SqlCondition;

namespace {

/// The columns that carry a "..." button where the line list has them.
const QStringList ButtonColumns{u"STOKKOD"_s,  u"KONTEYNO"_s, u"BIRIM"_s,    u"DOVKOD"_s,      u"KULLANICI"_s,
                                u"KALITEKOD"_s, u"RENKKOD"_s, u"LOTNO"_s,    u"OZELKOD"_s,     u"SISNO"_s,
                                u"PKODU"_s,    u"RAFKODU"_s,  u"RAFKODUK"_s, u"DEPOKOD"_s,     u"DEPOKODK"_s,
                                u"MASKOD"_s,   u"MUHKODU"_s,  u"MASMERKOD"_s, u"PRJNO"_s,      u"ITHKODU"_s,
                                u"PLAKA"_s,    u"BOULKE"_s,   u"GOSEKLI"_s,  u"KAPCINSI"_s,    u"TESLIMSARTI"_s,
                                u"EFISTKOD"_s};

} // namespace

// The form's working parts. The order of the members matters: slipSave is built from document, and
// since members are destroyed in reverse, the menu tools, the line subscription and slipSave go
// before the document they work on.
struct Turetimhar::Private
{
    Private(core::Session &session, const SlipOpening &opening)
        : document(session, opening)
        , slipSave(session, document)
    {
    }

    StockDocument document;
    SlipSave slipSave;
    /// How the line grid starts an edit where no waybill keeps the cell.
    std::optional<QAbstractItemView::EditTriggers> editTriggers;
    /// The lock follows the line the lines' cursor moves to.
    platform::Dataset::Subscription lineMoves;
    // Null until the end of the form's constructor, which is why dSourceStateChange tests it
    // before use.
    SlipGridTools *gridTools = nullptr;
    std::unique_ptr<SlipMenuTools> menuTools;
};

Turetimhar::Turetimhar(core::Session &session, const SlipOpening &opening, QWidget *parent)
    : Tfmastdet2(session, parent)
    , d(std::make_unique<Private>(session, opening))
{
    setObjectName(u"furetimhar"_s);
    StockDocument &doc = d->document;
    // A slip type without a known kind has a null kind(), here and in MasterShow, so each use is
    // tested. For known kinds this title is provisional: MasterShow replaces it from the menu.
    setWindowTitle(doc.kind() ? doc.kind()->name : u"Stok Fişi"_s);

    setMaster(doc.header, u"stkfis"_s);
    setDetail(doc.lines, u"stokharu"_s, StockDocument::lineTable());
    // stkfisPostError: the header's failed write is told before the failure.
    editor().writeFailed = [] { core::UyariGoster(u"Master fiş kaydınız işlenemedi"_s); };
    editor().beforeWrite = [this] { d->slipSave.testDocumentNumber(); };

    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), u"Bilgi"_s);
    const auto page = [this](const QString &caption, const QString &objectName) {
        return addHeaderPage(*PageGiris, caption, objectName);
    };
    TabDiger = page(u"Diğer"_s, u"TabDiger"_s);
    TabIndirim = page(u"İndirimler"_s, u"TabIndirim"_s);
    TabSiparis = page(u"Sipariş Bilgileri"_s, u"TabSiparis"_s);
    TabAciklama = page(u"Açıklama"_s, u"TabAciklama"_s);
    TabBelge = page(u"Döküman Yönetimi"_s, u"TabBelge"_s);
    TabEFatura = page(u"E-Fatura"_s, u"TabEFatura"_s);
    // Must follow the creation of the two pages it fills. The documents pane it returns is the one
    // refreshDocuments reads again later.
    const NotePages pages = buildNotePages(session, doc.header, *TabAciklama, *TabBelge, u"FATNO"_s);
    FisAcik = pages.note;
    FisAcikBar = pages.noteBar;
    DokYonet1 = pages.documents;

    d->menuTools = std::make_unique<SlipMenuTools>(*this, doc);
    SlipMenuTools &tools = *d->menuTools;
    // The kind's print design decides the captions only: with F_FAT1 the items speak of an
    // invoice, otherwise of a slip. The handlers are the same for both.
    const bool invoicePrint = slipPrintDesign(doc.objectCode()) == QLatin1String("F_FAT1");
    FaturaBas1 = framework::addMenuItem(*this, *PpMenuMD, invoicePrint ? u"Fat.Yazdır"_s : u"Fiş Yazdır"_s,
                                        u"FaturaBas1"_s, QKeySequence(Qt::Key_F4), [this] { FaturaBas1Click(); });
    FatDizayn1
        = framework::addMenuItem(*this, *PpMenuMD, invoicePrint ? u"Fat.Dizayn"_s : u"Fiş Dizayn"_s, u"FatDizayn1"_s,
                                 QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { FatDizayn1Click(); });
    FaturaForm1 = framework::addMenuItem(*this, *PpMenuMD, u"Fatura Yazdır (Form)"_s, u"FaturaForm1"_s, QKeySequence(),
                                         [this] { FaturaForm1Click(); });
    ExcelDokumu1 = framework::addMenuItem(*this, *PpMenuMD, u"Excel Dökümü"_s, u"ExcelDokumu1"_s, QKeySequence(),
                                          [this] { ExcelDokumu1Click(); });
    ExcelDizayn1 = framework::addMenuItem(*this, *PpMenuMD, u"Excel Dizayn"_s, u"ExcelDizayn1"_s,
                                          QKeySequence(Qt::SHIFT | Qt::Key_F11), [this] { ExcelDizayn1Click(); });
    // The lambda refers to the object that d->menuTools owns, not to the local name, so it stays
    // valid after the constructor as long as menuTools is not replaced.
    CariKart1 = framework::addMenuItem(*this, *PpMenuMD, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                       [&tools] { tools.CariKart1Click(); });
    KdvTevkifat1
        = framework::addMenuItem(*this, *PpMenuMD, u"KDV Tevkifatı"_s, u"KdvTevkifat1"_s,
                                 QKeySequence(Qt::CTRL | Qt::Key_F12), [&tools] { tools.KdvTevkifat1Click(); });
    StokBilgi1 = framework::addMenuItem(*this, *PpMenuMD, u"Stok Kart"_s, u"StokBilgi1"_s, QKeySequence(Qt::Key_F8),
                                        [&tools] { tools.StokBilgi1Click(); });
    // The payment plan comes with its own subsystem.
    OdemePlani1 = PpMenuMD->addAction(u"Ödeme Planı"_s);
    OdemePlani1->setObjectName(u"OdemePlani1"_s);
    OdemePlani1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
    connect(OdemePlani1, &QAction::triggered, this, [] { core::notYetAvailable(); });
    IrsaliyeAktar1 = framework::addMenuItem(*this, *PpMenuMD, u"İrsaliye Aktar"_s, u"IrsaliyeAktar1"_s, QKeySequence(),
                                            [this] { IrsaliyeAktar1Click(); });
    BagliSiparisler1 = framework::addMenuItem(*this, *PpMenuMD, u"Bağlı Siparişler"_s, u"BagliSiparisler1"_s,
                                              QKeySequence(), [this] { BagliSiparisler1Click(); });
    d->gridTools = new SlipGridTools(*this, d->document);
    tools.addSlipItems(*TabAciklama);
}

Turetimhar::~Turetimhar()
{
    // Done in the destructor's body, while d is still alive. Qt would delete the child widgets
    // only in the base destructor, after the document and the datasets bound to those pages are
    // gone.
    destroyPages();
}

StockDocument &Turetimhar::document() const
{
    // The constness of the form does not reach through the pointer: a const form still gives out a
    // document that can be changed.
    return d->document;
}

SlipGridTools &Turetimhar::gridTools() const
{
    return *d->gridTools;
}

// Runs in a fixed order. Table, key, object code, module right and the line grid's layout are set
// before the base's MasterShow; the deletion hook, the invoice pages, the lookups and the
// subscription to the lines follow it.
void Turetimhar::MasterShow()
{
    core::Session &s = session();
    StockDocument &doc = d->document;
    cTblName = u"STKFIS"_s;
    cPKey = QStringList{u"FISNO"_s};
    objkod = doc.objectCode();
    if (doc.kind())
        cmodul = slipKindRight(*doc.kind(), doc.opening().fisTuru2);
    framework::FormatAyarlaDxMem(doc.lines, s);
    framework::GridLevel &lines = layOutDetailGrid(slipLineList(doc.objectCode()), ButtonColumns);
    // The type code drives both the hidden columns and the height of the header pages. Code 05
    // meets both first tests: its VAT and discount columns are hidden and the height is 180. Codes
    // 01 and 02 hide the same columns and get 250, 14 and 15 only get 180, and other codes keep
    // what they have. A column the line list lacks gives a negative index and is skipped.
    const QString code = doc.typeCode();
    // Production and consumption slips carry neither VAT nor discounts.
    if (QStringList{u"01"_s, u"02"_s, u"05"_s}.contains(code))
        for (const char *name : {"KDV", "ISKONTO", "ISKONTO2", "ISKONTO3"})
            if (const int column = framework::CxGridKolonBul(lines, QLatin1String(name)); column >= 0)
                lines.column(column).visible = false;
    if (QStringList{u"14"_s, u"15"_s, u"05"_s}.contains(code))
        PageGiris->setFixedHeight(180);
    else if (QStringList{u"01"_s, u"02"_s}.contains(code))
        PageGiris->setFixedHeight(250);

    Tfmastdet2::MasterShow();
    // The deletion removes what the slip's saves wrote before the base
    // deletes the slip's lines; a waybill's lines stay with their waybill.
    removeBeforeLines(editor(), [this] { removeSlipRows(session(), d->document.header); });

    // The window is called as the kind's menu entry.
    if (doc.kind()) {
        // An import purchase is told by the two slip types together, and takes its title from its
        // own menu code instead of the kind's.
        const bool import = isImportPurchase(doc.fisTuru(), doc.opening().fisTuru2);
        titleFromMenu(*this, s, import ? ImportPurchaseMenuCode : doc.kind()->menuCode);
    }

    const bool invoice = doc.objectCode() == QLatin1String("0050");
    const struct
    {
        QWidget *tab;
        QString screen;
    } invoicePages[] = {{TabDiger, u"0047"_s}, {TabIndirim, u"0046"_s}, {TabSiparis, u"0057"_s}, {TabEFatura, u"1660"_s}};
    // The constructor creates these pages for each slip, but their fields are built and their tabs
    // shown only for object code 0050. For other codes they stay hidden.
    for (const auto &invoicePage : invoicePages) {
        if (invoice)
            framework::EkranItemleriOlustur(s, *this, invoicePage.screen, &doc.header, *invoicePage.tab,
                                            framework::FormRow::Ignore, framework::ScreenSource::Firm);
        PageGiris->setTabVisible(PageGiris->indexOf(invoicePage.tab), invoice);
    }
    const QString kindName = doc.fisTuru();
    // The null test covers slips whose E-Fatura page got no fields. Where EFATKES exists, it can
    // be used for the two slip types named here and is disabled for the rest.
    if (QWidget *efatkes = framework::EkranItemBul(*TabEFatura, u"EFATKES"_s))
        efatkes->setEnabled(kindName == u"Satış"_s || kindName == u"İade verilen"_s);
    // Covers the whole of PageGiris, so it comes after the invoice screens have put their fields
    // there.
    restrictHeaderLookups(s, *PageGiris);
    static constexpr CodeName names[] = {{"KODU", "FIRMA", 205}, {"DEPOKOD", "DEPOADI", 130}, {"DEPOKODK", "KDEPOADI", 205}};
    showCodeNames(s, *TabGiris1, doc.header, names);
    d->gridTools->install();
    KdvTevkifat1->setVisible(invoice);
    OdemePlani1->setVisible(invoice);
    d->menuTools->showForKind();
    // Count slips come from the count's acceptance only.
    if (doc.objectCode() == QLatin1String("0059"))
        btnyeni->setVisible(false);

    if (QTableView *view = detailView()) {
        // The lock has to follow two kinds of movement: the lines' cursor moving or the lines
        // being reloaded, handled here, and the current cell changing within the view, handled by
        // followCells. After a reload there may be no current cell; -1 then stands for no column,
        // which gives the view its normal edit triggers back.
        d->lineMoves = doc.lines.subscribe([this, view](const platform::DatasetChange &change) {
            if (change.kind == platform::DatasetChange::Kind::Scrolled || change.kind == platform::DatasetChange::Kind::Reset)
                followWaybillLock(view->currentIndex().isValid() ? view->currentIndex().column() : -1);
        });
        d->gridTools->followCells(*view, [this](int column) { followWaybillLock(column); });
    }
}

void Turetimhar::dSourceDataChange(const platform::Field *field)
{
    // The closing rule depends on OFISNO, so it is applied again when that field changes. A change
    // reported without a field is left to the base.
    Tfmastdet2::dSourceDataChange(field);
    if (field && field->name() == QLatin1String("OFISNO"))
        applyClosingRule();
}

void Turetimhar::dSourceStateChange()
{
    // The base runs first, so whatever it sets on the header's fields, the closing rule has the
    // last word.
    Tfmastdet2::dSourceStateChange();
    applyClosingRule();
    if (d->gridTools)
        d->gridTools->followState();
    refreshDocuments();
}

void Turetimhar::TabSheet1Show()
{
    Tfmastdet2::TabSheet1Show();
    refreshDocuments();
}

void Turetimhar::PageGirisChange()
{
    Tfmastdet2::PageGirisChange();
    refreshDocuments();
}

void Turetimhar::refreshDocuments()
{
    // Uses the menu tools and the documents pane without a test, so it must not run before the
    // constructor has created both.
    d->menuTools->refreshDocuments(*DokYonet1);
}

// Enables DEPOKOD, DEPOKODK, KODU and FVADE only while the header's OFISNO is 0. With OFISNO 0, or
// with no header record at all, they are open; with OFISNO 1250 they are disabled. Fields missing
// from the page's screen are skipped.
void Turetimhar::applyClosingRule()
{
    const Dataset &header = d->document.header;
    const bool open = !header.isActive() || header.isEmpty() || header.fieldByName(u"OFISNO"_s).asFloat() == 0;
    for (const char *name : {"DEPOKOD", "DEPOKODK", "KODU", "FVADE"})
        if (QWidget *item = framework::EkranItemBul(*TabGiris1, QLatin1String(name)))
            item->setEnabled(open);
}

// Tells whether a waybill keeps this cell. Only STOKKOD and MIKTAR can be locked. recNo counts
// from 1, and a number outside the lines, or lines that are not open, give false instead of an
// error.
bool Turetimhar::lockedByWaybill(const QString &field, int recNo) const
{
    const Dataset &lines = d->document.lines;
    if ((field != QLatin1String("STOKKOD") && field != QLatin1String("MIKTAR")) || !lines.isActive() || recNo < 1
        || recNo > lines.recordCount())
        return false;
    // The current line is judged by irssatirkont, which answers true for a free line, hence the
    // negation. Another line is read by its record number without moving the cursor: IFISNO 0 is
    // free, IFISNO 812 is locked.
    return recNo == lines.recNo() ? !irssatirkont(lines)
                                  : lines.valueAt(recNo, lines.fieldByName(u"IFISNO"_s).index()).toDouble() > 0;
}

bool Turetimhar::lockedByWaybill(const QString &field) const
{
    // Lines that are not open pass record number 0, which lies below the valid range and so counts
    // as unlocked.
    return lockedByWaybill(field, d->document.lines.isActive() ? d->document.lines.recNo() : 0);
}

// Switches the grid's editing off while the current cell is locked and on again when it is not.
// Edit triggers belong to the whole view, not to a cell, so this must run on each move to another
// cell or line.
void Turetimhar::followWaybillLock(int column)
{
    QTableView *view = detailView();
    if (!view || d->document.NoChange)
        return;
    // The view's own triggers are kept on the first call only. Reading them again later could pick
    // up NoEditTriggers from a locked cell, and the grid would then never become editable again.
    if (!d->editTriggers)
        d->editTriggers = view->editTriggers();
    const platform::Field *field = column >= 0 ? detailLevel().fieldOf(column) : nullptr;
    // The cell the view edits: its rows are the lines in their order.
    const int recNo = view->currentIndex().isValid() ? view->currentIndex().row() + 1 : 0;
    // View row 0 is record 1. Without a current cell recNo is 0, which counts as unlocked, so the
    // kept triggers are restored.
    view->setEditTriggers(field && lockedByWaybill(field->name(), recNo) ? QAbstractItemView::NoEditTriggers
                                                                         : *d->editTriggers);
}

// F6 on a locked cell is swallowed before the base and the grid tools see it, because keys handled
// here do not depend on the view's edit triggers. For other keys the base comes first, and the
// grid tools get only what it has not consumed.
void Turetimhar::DBGrid2KeyDown(QKeyEvent &key, bool &consumed)
{
    const platform::Field *field = currentDetailField();
    if (key.key() == Qt::Key_F6 && field && lockedByWaybill(field->name())) {
        consumed = true;
        return;
    }
    Tfmastdet2::DBGrid2KeyDown(key, consumed);
    if (!consumed)
        d->gridTools->keyDown(key, consumed);
}

// Fills the document's topluirs for the header's FISNO. Without a header record an invalid
// QVariant takes the key's place.
void Turetimhar::refreshSummary()
{
    const Dataset &header = d->document.header;
    topluirsaliye(session(), header.isActive() && !header.isEmpty() ? header.fieldByName(u"FISNO"_s).value() : QVariant(),
                  d->document.topluirs);
}

// Ends with the recordSaved of TfBaseFormDBMD, named by its class so that this form's own override
// does not run. That one would update the demands and tell the sender of a save that never took
// place.
void Turetimhar::loadEntryRecord()
{
    // The base has read the lines.
    Tfmastdet2::loadEntryRecord();
    d->document.loadDetails();
    refreshSummary();
    // The lines as they are stored: nothing to ask about.
    TfBaseFormDBMD::recordSaved();
}

// If one of the base's checks throws, prepare is not reached and slipSave does nothing for this
// save.
void Turetimhar::dSetBeforePostCheck()
{
    Tfmastdet2::dSetBeforePostCheck();
    d->slipSave.prepare();
}

void Turetimhar::linesWritten()
{
    Tfmastdet2::linesWritten();
    d->slipSave.linesWritten();
}

// The sender is told last, once the demand coverage is updated and the items and the summary are
// read again; if one of these steps throws, it is not told.
void Turetimhar::recordSaved()
{
    Tfmastdet2::recordSaved();
    core::Session &s = session();
    const double fisno = d->document.header.fieldByName(u"FISNO"_s).asFloat();
    documents::TalepKarsilamaGuncelle(s, documents::DocumentLink::Slip, documents::OwnLines::Counted, fisno);
    d->document.loadItems();
    refreshSummary();
    tellSenderSaved(SenderForm);
}

// The slip's own check is handed over as a callback and not run on the spot. It reads the session
// and the header at the moment it is called.
void Turetimhar::dSetBeforeDeleteCheck()
{
    Tfmastdet2::dSetBeforeDeleteCheck();
    checkUnderLock(editor(), [this] { checkSlipDeletion(session(), d->document.header); });
}

// The code picker does not start through the view's edit triggers, so the waybill lock has to be
// tested here as well.
void Turetimhar::DBGrid2EditButtonClick()
{
    if (const platform::Field *field = currentDetailField(); field && lockedByWaybill(field->name()))
        return;
    d->gridTools->pickLineCode();
}

// Tells whether the stored slip matches the one shown. A new slip is refused even if nothing was
// typed, as it has no stored record yet; an open edit is refused only if it holds changes. It
// gives the warning itself, so callers just return.
bool Turetimhar::saved()
{
    const Dataset &header = d->document.header;
    if (header.state() == Dataset::State::Insert || (header.isEditing() && hasChanges())) {
        core::UyariGoster(messages::SaveFirst);
        return false;
    }
    return true;
}

bool Turetimhar::printAllowed()
{
    // The order matters: an unsaved slip stops at saved(), and the e-document check is not run for
    // it.
    return saved() && eDocumentPrintAllowed(session(), d->document, edocumentprint::Invoice, this);
}

void Turetimhar::FaturaBas1Click()
{
    if (printAllowed())
        documentPrint(session(), d->document, slipPrint(d->document), this);
}

void Turetimhar::FaturaForm1Click()
{
    if (printAllowed())
        documentPdf(session(), d->document, slipPrint(d->document), this);
}

void Turetimhar::FatDizayn1Click()
{
    // Opens the design without asking printAllowed, so an unsaved slip does not prevent it.
    documentPrintDizayn(session(), d->document, slipPrint(d->document), this);
}

void Turetimhar::ExcelDokumu1Click()
{
    slipExcelDokum(session(), d->document, this);
}

void Turetimhar::ExcelDizayn1Click()
{
    slipExcelDizayn(session(), d->document, this);
}

void Turetimhar::IrsaliyeAktar1Click()
{
    const Dataset &header = d->document.header;
    if (!header.isActive() || header.isEmpty() || !saved())
        return;
    // The window is opened by name through the registry, with this form as the sender. It receives
    // the slip by its key FISNO, which is why the slip must be saved first.
    const core::OpenerCall call{.session = session(),
                                .sender = this,
                                .extras = {{u"cTip"_s, u"S"_s},
                                           {u"cKodu"_s, header.fieldByName(u"KODU"_s).asString()},
                                           {u"cFisTuru"_s, header.fieldByName(u"FISTURU"_s).asString()},
                                           {u"nFisNo"_s, header.fieldByName(u"FISNO"_s).asFloat()}}};
    session().registry().part<core::FormOpeners>().open(u"irsaktarAc"_s, call);
}

void Turetimhar::BagliSiparisler1Click()
{
    const Dataset &header = d->document.header;
    // Stricter than saved(): an open edit is refused here even when it holds no changes.
    if (header.isEditing()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    fat_siparisAc(session(), header.isActive() && !header.isEmpty() ? header.fieldByName(u"FISNO"_s).asFloat() : 0.0);
}

// Reads the lines again, totals them and saves through the post button's handler. The order is
// needed: the totals must rest on the lines just read, and the save on the new totals.
// takeWaybills runs it inside its transaction. The argument is not used.
void Turetimhar::shesap(QObject *)
{
    StockDocument &doc = d->document;
    doc.loadLines();
    doc.retotal();
    btnpostClick();
}

// Moves the lines of the given waybills onto this slip and saves it, as one unit. It returns true
// only after the commit; an empty list, a missing header record or unsaved changes return false
// before anything is touched.
bool Turetimhar::takeWaybills(const QList<double> &waybills)
{
    StockDocument &doc = d->document;
    Dataset &header = doc.header;
    if (waybills.isEmpty() || !header.isActive() || header.isEmpty() || !saved())
        return false;
    // The lock is taken outside the transaction, so that it does not come
    // back with a rollback.
    if (!header.isEditing())
        btneditClick();
    // The edit may not have been granted; without it no line is moved.
    if (!header.isEditing())
        return false;
    // Read before the attempt, as the recovery below needs the key after the header's edit has
    // been cancelled.
    const double key = header.fieldByName(u"FISNO"_s).asFloat();
    std::optional<QString> refusal;
    bool moved = false;
    try {
        platform::Transaction transaction(session().DBConn);
        // The lines are moved first because shesap reads them again for the new totals. An
        // exception from either step skips the commit, so moved lines and saved totals are undone
        // together.
        moveWaybillLines(session(), key, waybills);
        shesap(nullptr);
        transaction.commit();
        moved = true;
    } catch (const platform::UserError &e) {
        // The text is only kept here; it is shown once the header and the lines have been
        // restored.
        refusal = e.text();
    } catch (const platform::Abort &) {
        // The save has told why.
    }
    if (!moved) {
        // The failed save kept what it had decided in the header and the
        // lines: both are read again as stored, so that the slip holds no
        // change the user did not make.
        header.cancel();
        // By now the transaction has ended with its block, so this reads the header as it stood
        // without the failed move.
        platform::QueryDataset stored(session().DBConn);
        stored.setSql(u"SELECT * FROM STKFIS WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, key}});
        stored.open();
        editor().Data2Temp(stored);
        doc.loadLines();
        if (refusal)
            core::UyariGoster(*refusal);
    }
    return moved;
}

void Turetimhar::FormClose(QCloseEvent &event)
{
    Tfmastdet2::FormClose(event);
    // The base can refuse the close, for instance by ignoring the event; the form then stays open
    // and the sender must not be told that it is gone.
    if (event.isAccepted())
        tellSenderClosed(SenderForm);
}

} // namespace vexa::invoicing
