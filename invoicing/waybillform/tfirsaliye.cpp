/*
 * Runs the waybill window by joining the base master and detail form to a StockDocument, a save
 * object and two sets of menu tools. The constructor binds the header and lines and builds the
 * pages and menu; MasterShow must follow, since it lays out the grid, fills the screens and
 * applies the rights. Saves and deletions arrive through the base's hooks, which call the base
 * first and then hand the work to the save object or the waybill functions. Invoicing posts the
 * waybill through that same save path, then opens the invoice with this form as its sender, and
 * the invoice's notices bring the stored header back on screen.
 */
#include "invoicing/waybillform/tfirsaliye.h"

#include "framework/forms/menuitems.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/slipform/tools/codenames.h"
#include "invoicing/slipform/tools/gridtools.h"
#include "invoicing/slipform/tools/deletionhooks.h"
#include "invoicing/slipform/tools/headerlookups.h"
#include "invoicing/slipform/tools/menutitle.h"
#include "invoicing/slipform/tools/notepages.h"
#include "invoicing/slipform/tools/slipmenutools.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/waybills/conversion/faturagecis.h"
#include "invoicing/waybills/save/waybilldeletion.h"
#include "invoicing/waybills/save/waybillsave.h"
#include "invoicing/waybills/waybillkinds.h"
#include "invoicing/waybilltools/waybilltools.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/recordeditor.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/screenbuilder.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/editorcolors.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "stock/depots/tfstokkonsinye.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;

namespace {

/// The line columns that carry a "..." button where L_IRSDET shows them.
const QStringList ButtonColumns{u"STOKKOD"_s, u"KONTEYNO"_s, u"BIRIM"_s,  u"DOVKOD"_s,  u"KULLANICI"_s, u"KALITEKOD"_s,
                                u"RENKKOD"_s, u"LOTNO"_s,    u"OZELKOD"_s, u"SISNO"_s,  u"MODEL"_s,     u"URUN"_s,
                                u"RAFKODU"_s, u"DEPOKOD"_s,  u"DEPOKODK"_s, u"PKODU"_s, u"PRJNO"_s,     u"PLAKA"_s};

} // namespace

struct Tfirsaliye::Private
{
    // The save object works on the document beside it, so both are built together and share one
    // header and one set of lines.
    Private(core::Session &session, const SlipOpening &opening)
        : document(session, opening)
        , save(session, document)
    {
    }

    // Declared first because the save object and the tools are given a reference to it: members
    // are built in this order and destroyed in reverse, so the document outlives those held here.
    StockDocument document;
    WaybillSave save;
    // Null until buildMenu creates it, and not deleted by this struct.
    SlipGridTools *gridTools = nullptr;
    std::unique_ptr<SlipMenuTools> menuTools;
    std::unique_ptr<WaybillTools> waybillTools;
};

Tfirsaliye::Tfirsaliye(core::Session &session, const SlipOpening &opening, QWidget *parent)
    : Tfmastdet2(session, parent)
    , d(std::make_unique<Private>(session, opening))
{
    setObjectName(u"firsaliye"_s);
    StockDocument &doc = d->document;
    // Read back from the document instead of the opening, so the right, the title and the menu
    // rules follow the kind the document works with.
    cFisTuru = doc.fisTuru();
    setWindowTitle(u"İrsaliye"_s);
    setMaster(doc.header, u"irsm"_s);
    setDetail(doc.lines, u"stokhar"_s, StockDocument::lineTable(DocumentRecord::Waybill));
    // Hooked to the editor here, so each write of the record passes through the save object
    // without the form taking part.
    editor().beforeWrite = [this] { d->save.beforeWrite(); };

    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), u"Bilgi"_s);
    const auto page = [this](const QString &caption, const QString &objectName) {
        return addHeaderPage(*PageGiris, caption, objectName);
    };
    TabIndirim = page(u"İndirimler"_s, u"TabIndirim"_s);
    TabSiparis = page(u"Sipariş Bilgileri"_s, u"TabSiparis"_s);
    TabAciklama = page(u"Açıklama"_s, u"TabAciklama"_s);
    TabBelge = page(u"Doküman Yönetimi"_s, u"TabBelge"_s);
    TabEIrsaliye = page(u"E-İrsaliye"_s, u"TabEIrsaliye"_s);

    const NotePages pages = buildNotePages(session, doc.header, *TabAciklama, *TabBelge, u"IRSNO"_s);
    FisAcik = pages.note;
    FisAcikBar = pages.noteBar;
    DokYonet1 = pages.documents;

    FaturaResim = new QLabel(TabGiris1);
    FaturaResim->setObjectName(u"FaturaResim"_s);
    FaturaResim->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(18, 18));
    FaturaResim->setToolTip(u"Faturalanmış"_s);
    // MasterShow places the mark beside the FISNO item, and updateInvoicedMark alone decides when
    // it is seen.
    FaturaResim->hide();

    buildMenu();
}

Tfirsaliye::~Tfirsaliye()
{
    // The body of a destructor runs before the members go, so the pages are taken down while the
    // document whose datasets they show still exists. Leaving this to the base destructor would be
    // too late, as d is gone by then.
    destroyPages();
}

StockDocument &Tfirsaliye::document() const
{
    return d->document;
}

SlipGridTools &Tfirsaliye::gridTools() const
{
    return *d->gridTools;
}

// Items are added in the order the menu shows them, so moving a block moves its item. The grid
// tools are created in the middle for that reason: they add their own item at that place.
void Tfirsaliye::buildMenu()
{
    d->menuTools = std::make_unique<SlipMenuTools>(*this, d->document);
    SlipMenuTools &tools = *d->menuTools;
    // The output and copy tools get saved() as a callback, so they can ask the form whether the
    // waybill is stored before they work from it.
    d->waybillTools = std::make_unique<WaybillTools>(*this, d->document, [this] { return saved(); });
    // The menu actions capture references to the two tool objects, not the pointers that own them.
    // Both objects must therefore stay in place for the life of the form; replacing one later
    // would leave its actions calling a destroyed object.
    WaybillTools &output = *d->waybillTools;
    FaturaBas1 = framework::addMenuItem(*this, *PpMenuMD, u"İrsaliye Yazdır"_s, u"FaturaBas1"_s,
                                        QKeySequence(Qt::Key_F4), [&output] { output.FaturaBas1Click(); });
    PdfDkm1 = framework::addMenuItem(*this, *PpMenuMD, u"İrsaliye Yazdır (Form)"_s, u"PdfDkm1"_s,
                                     QKeySequence(Qt::CTRL | Qt::Key_F), [&output] { output.PdfDkm1Click(); });
    ExcelDkm1 = framework::addMenuItem(*this, *PpMenuMD, u"Excel Dökümü"_s, u"ExcelDkm1"_s,
                                       QKeySequence(Qt::CTRL | Qt::Key_F11), [&output] { output.ExcelDkm1Click(); });
    // Handled by the form itself, as the conversion needs its editor, its post and its role as the
    // invoice's sender.
    Faturalastir1 = framework::addMenuItem(*this, *PpMenuMD, u"Fatura Geçiş"_s, u"Faturalastir1"_s,
                                           QKeySequence(Qt::Key_F7), [this] { Faturalastir1Click(); });
    irsaliyeKopyala1 = framework::addMenuItem(*this, *PpMenuMD, u"Kopyasını Oluştur"_s, u"irsaliyeKopyala1"_s,
                                              QKeySequence(Qt::Key_F3), [&output] { output.irsaliyeKopyala1Click(); });
    KonsinyeGirisGec1
        = framework::addMenuItem(*this, *PpMenuMD, u"Konsinye Giriş İrsaliye Geçiş"_s, u"KonsinyeGirisGec1"_s,
                                 QKeySequence(), [&output] { output.KonsinyeGirisGec1Click(); });
    iadeAlmSipari1 = framework::addMenuItem(*this, *PpMenuMD, u"İade Alınan Sipariş Geçişi"_s, u"iadeAlmSipari1"_s,
                                            QKeySequence(), [&output] { output.iadeAlmSipari1Click(); });
    CariKart1 = framework::addMenuItem(*this, *PpMenuMD, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                       [&tools] { tools.CariKart1Click(u"K"_s); });
    StokBilgi1 = framework::addMenuItem(*this, *PpMenuMD, u"Stok Kart"_s, u"StokBilgi1"_s, QKeySequence(Qt::Key_F8),
                                        [&tools] { tools.StokBilgi1Click(); });
    // "Stok Fiyat Bilgi" is the grid tools' item.
    d->gridTools = new SlipGridTools(*this, d->document);
    // Found by object name among the form's children, so it must come after the grid tools are
    // created.
    StokFiyatBilgi1 = findChild<QAction *>(u"StokFiyatBilgi1"_s);
    StokBakiyeListe1 = framework::addMenuItem(*this, *PpMenuMD, u"Stok Bakiye Liste"_s, u"StokBakiyeListe1"_s,
                                              QKeySequence(), [&tools] { tools.StokBakiyeListe1Click(); });
    KDVTevkifat1
        = framework::addMenuItem(*this, *PpMenuMD, u"KDV Tevkifatı"_s, u"KDVTevkifat1"_s,
                                 QKeySequence(Qt::CTRL | Qt::Key_F12), [&tools] { tools.KdvTevkifat1Click(); });
    Maliyetler1 = framework::addMenuItem(*this, *PpMenuMD, u"Maliyetler"_s, u"Maliyetler1"_s, QKeySequence(),
                                         [&tools] { tools.Maliyetler1Click(); });
    // KODU is read when the item is chosen, not when the menu is built, so the call uses the
    // account of the record then in the header.
    KonsinyeListe1
        = framework::addMenuItem(*this, *PpMenuMD, u"Konsinye Liste"_s, u"KonsinyeListe1"_s, QKeySequence(), [this] {
              stock::StokKonsinyeAc(session(), {.cKodu = d->document.header.fieldByName(u"KODU"_s).asString()});
          });
    SerinoTakip1 = framework::addMenuItem(*this, *PpMenuMD, u"Seri No Takip"_s, u"SerinoTakip1"_s, QKeySequence(),
                                          [&output] { output.SerinoTakip1Click(); });
    RafKoduBakiye1
        = framework::addMenuItem(*this, *PpMenuMD, u"Raf Kodu Bakiye"_s, u"RafKoduBakiye1"_s,
                                 QKeySequence(Qt::ALT | Qt::Key_R), [&tools] { tools.RafKoduBakiye1Click(); });
    AraToplamDeiim1 = framework::addMenuItem(*this, *PpMenuMD, u"Ara Toplam Değişim"_s, u"AraToplamDeiim1"_s,
                                             QKeySequence(), [&tools] { tools.AraToplamDegisim1Click(); });
    KurGncelle1 = framework::addMenuItem(*this, *PpMenuMD, u"Kur Güncelle"_s, u"KurGncelle1"_s, QKeySequence(),
                                         [&tools] { tools.KurGuncelle1Click(); });
    StokPaket1 = framework::addMenuItem(*this, *PpMenuMD, u"Stok Paket Seçim"_s, u"StokPaket1"_s, QKeySequence(),
                                        [&tools] { tools.StokPaketSecim1Click(); });
    ExcelFormDizayn1 = framework::addMenuItem(*this, *PpMenuMD, u"Excel Form Dizaynı"_s, u"ExcelFormDizayn1"_s,
                                              QKeySequence(), [&output] { output.ExcelFormDizayn1Click(); });
    FatDizayn1 = framework::addMenuItem(*this, *PpMenuMD, u"İrs.Dizayn"_s, u"FatDizayn1"_s,
                                        QKeySequence(Qt::SHIFT | Qt::Key_F4), [&output] { output.FatDizayn1Click(); });
    BarkodGirii1 = framework::addMenuItem(*this, *PpMenuMD, u"Barkod Girişi"_s, u"BarkodGirii1"_s,
                                          QKeySequence(Qt::CTRL | Qt::Key_B), [&tools] { tools.BarkodGirisi1Click(); });
    tools.addNoteList(*TabAciklama);
}

// The order matters here. The table, key, screen and right are set and the line grid is laid out
// before the base's MasterShow; what depends on finished screens, such as the mark's place and the
// item rights, comes after it. The mark is updated last, once it has its place.
void Tfirsaliye::MasterShow()
{
    core::Session &s = session();
    StockDocument &doc = d->document;
    cTblName = u"IRSM"_s;
    cPKey = QStringList{u"FISNO"_s};
    objkod = waybilldesigns::EntryScreen;
    // The right depends on the kind, and applyRights later tests its actions against this value.
    cmodul = waybillRight(cFisTuru);
    lFatFisNoKont = true;
    // Read before the list's colour rule below is set, which returns this colour for invoiced
    // rows.
    rifatrenk = framework::toQColor(framework::WindowsColor(parameters::InvoicedWaybillColour.read(s)));

    framework::FormatAyarlaDxMem(doc.lines, s);
    framework::GridLevel &lines = layOutDetailGrid(waybilldesigns::LineList, ButtonColumns);
    // The columns come from a stored layout, so one may be absent: the lookup then gives a
    // negative index and the name is passed over.
    for (const char *name : {"TUTAR", "TUTARTL", "STOKADI"})
        if (const int column = framework::CxGridKolonBul(lines, QLatin1String(name)); column >= 0)
            lines.column(column).readOnly = true;
    // The first column, whichever the layout puts there, gets the colour of required fields; a
    // layout without columns has none to colour.
    if (lines.columnCount() > 0)
        lines.column(0).background = framework::EditorColors::fromSession(s).required;

    Tfmastdet2::MasterShow();
    // The deletion removes and releases what the waybill's saves wrote
    // before the base deletes its lines.
    removeBeforeLines(editor(), [this] { removeWaybillRows(session(), d->document.header); });

    // The window is called as the kind's menu entry.
    if (const WaybillKind *kind = waybillKindNamed(cFisTuru)) {
        // A slip kind's name passed by a conversion may match no waybill kind; the lookup then
        // gives null and no menu title is taken.
        titleFromMenu(*this, s, kind->menuCode);
    }

    // Pairs each page made in the constructor with the screen that fills it, every item bound to
    // the header. The note and document pages are absent because buildNotePages has already filled
    // them.
    const struct
    {
        QWidget *tab;
        const QString &screen;
    } pages[] = {{TabIndirim, waybilldesigns::DiscountScreen},
                 {TabSiparis, waybilldesigns::OrderScreen},
                 {TabEIrsaliye, waybilldesigns::EWaybillScreen}};
    for (const auto &p : pages)
        framework::EkranItemleriOlustur(s, *this, p.screen, &doc.header, *p.tab, framework::FormRow::Ignore,
                                        framework::ScreenSource::Firm);
    static constexpr CodeName names[] = {{"KODU", "FIRMA", 205}, {"DEPOKOD", "DEPOADI", 115}, {"DEPOKODK", "KDEPOADI", 115}};
    showCodeNames(s, *TabGiris1, doc.header, names);
    restrictHeaderLookups(s, *PageGiris);
    // Measures the FISNO item, so it has to wait until the items of the first page exist.
    placeInvoicedMark();
    applyRights();

    // An invoiced waybill stands out in the list, when the list has the
    // column.
    framework::GridLevel &list = listLevel();
    // Asked per row, and the row is read by its number. With FATFISNO 0 the row keeps its normal
    // colours; with 512 it gets rifatrenk and black text. The column is looked up at each call
    // because the list's dataset may change its columns.
    list.rowColours = [this, &rows = list.dataset()](int recNo) -> std::optional<framework::GridLevel::RowColours> {
        const platform::Field *invoice = rows.findField(u"FATFISNO"_s);
        if (!invoice || !isInvoicedWaybill(rows.valueAt(recNo, invoice->index()).toDouble()))
            return std::nullopt;
        return framework::GridLevel::RowColours{rifatrenk, QColor(Qt::black)};
    };

    // Installed once the line grid has its columns; the cells are followed only if the grid has a
    // view.
    d->gridTools->install();
    if (QTableView *view = detailView())
        d->gridTools->followCells(*view);
    updateInvoicedMark();
}

// Hides menu items by the actions of the kind's right. It needs cmodul, so MasterShow sets that
// first, and it needs the items that buildMenu created.
void Tfirsaliye::applyRights()
{
    core::Session &s = session();
    // Silent, because a missing right here only hides an item; the user has asked for nothing yet
    // and should see no message.
    const auto allowed = [&s](const QString &right, const QString &action) {
        return core::IslemYetkisi(s, right, action, core::Notify::Silent);
    };
    AraToplamDeiim1->setVisible(allowed(cmodul, waybillactions::SubtotalChange));
    Faturalastir1->setVisible(allowed(cmodul, waybillactions::Invoicing));
    iadeAlmSipari1->setVisible(allowed(cmodul, waybillactions::ReturnOrder));
    const bool copies = allowed(cmodul, waybillactions::Copy);
    irsaliyeKopyala1->setVisible(copies);
    irsaliyeKopyala1->setEnabled(copies);
    // Releases F3 as well, so the key is not left bound to an item the user cannot use.
    if (!copies)
        irsaliyeKopyala1->setShortcut(QKeySequence());
    // The copy into a consignment entry needs the right to enter one.
    const WaybillKind *consignmentIn = waybillKindNamed(u"Konsinye giriş"_s);
    // On a "Konsinye çıkış" form the item shows if the copy action is allowed on the right of
    // "Konsinye giriş"; on a "Satış" form it is hidden whatever the rights. The null test must
    // stay ahead of the read of the right.
    KonsinyeGirisGec1->setVisible(cFisTuru == u"Konsinye çıkış"_s && consignmentIn
                                  && allowed(consignmentIn->right, waybillactions::Copy));
}

void Tfirsaliye::placeInvoicedMark()
{
    // Five pixels to the right and centred on the item's height. An item at x 100, y 20, 80 wide
    // and 22 high puts the mark at x 185, y 22. Without a FISNO item the mark is not moved.
    if (const QWidget *key = framework::EkranItemBul(*TabGiris1, u"FISNO"_s))
        FaturaResim->move(key->x() + key->width() + 5, key->y() + (key->height() - 18) / 2);
    FaturaResim->resize(18, 18);
    FaturaResim->raise();
}

void Tfirsaliye::updateInvoicedMark()
{
    // The header may be closed or hold no record; both are tested before FATFISNO is read, and
    // both hide the mark.
    const Dataset &header = d->document.header;
    FaturaResim->setVisible(header.isActive() && !header.isEmpty()
                            && isInvoicedWaybill(header.fieldByName(u"FATFISNO"_s).asFloat()));
}

void Tfirsaliye::dSourceDataChange(const platform::Field *field)
{
    Tfmastdet2::dSourceDataChange(field);
    // A call that names no field may stand for a change of the whole record, so it counts as a
    // possible change of FATFISNO. Changes to other named fields leave the mark alone.
    if (!field || field->name() == QLatin1String("FATFISNO"))
        updateInvoicedMark();
}

void Tfirsaliye::dSourceStateChange()
{
    Tfmastdet2::dSourceStateChange();
    if (d->gridTools)
        d->gridTools->followState();
    refreshDocuments();
}

void Tfirsaliye::TabSheet1Show()
{
    Tfmastdet2::TabSheet1Show();
    updateInvoicedMark();
    refreshDocuments();
}

void Tfirsaliye::PageGirisChange()
{
    Tfmastdet2::PageGirisChange();
    refreshDocuments();
}

// Runs after state changes, page changes and TabSheet1Show, so the document page keeps up with the
// header's record and state.
void Tfirsaliye::refreshDocuments()
{
    d->menuTools->refreshDocuments(*DokYonet1);
}

// The last call names the base class on purpose. It marks the loaded record as unchanged, while
// this class's own recordSaved would also tell the sender of a save that never took place.
void Tfirsaliye::loadEntryRecord()
{
    // The base has read the lines.
    Tfmastdet2::loadEntryRecord();
    // Needs the lines the base has just read, so it cannot come before the base call.
    d->document.loadDetails();
    updateInvoicedMark();
    // The lines as they are stored: nothing to ask about.
    TfBaseFormDBMD::recordSaved();
}

void Tfirsaliye::dSetBeforePostCheck()
{
    Tfmastdet2::dSetBeforePostCheck();
    // Copied at every save because invoicing turns the form's flag off for a single post. It must
    // reach the save object before prepare, or the check would go by the value of an earlier save.
    d->save.lFatFisNoKont = lFatFisNoKont;
    d->save.prepare();
}

void Tfirsaliye::linesWritten()
{
    Tfmastdet2::linesWritten();
    d->save.linesWritten();
}

// Checks and removes nothing. The rows themselves are released by the hook that MasterShow passes
// to removeBeforeLines, once the deletion goes ahead.
void Tfirsaliye::dSetBeforeDeleteCheck()
{
    Tfmastdet2::dSetBeforeDeleteCheck();
    checkUnderLock(editor(), [this] { checkWaybillDeletion(session(), d->document.header); });
}

// The sender is told last, when the items are loaded again and the mark is right, so whatever it
// reads from this form in reply is up to date.
void Tfirsaliye::recordSaved()
{
    Tfmastdet2::recordSaved();
    d->document.loadItems();
    updateInvoicedMark();
    tellSenderSaved(SenderForm);
}

void Tfirsaliye::slipFormSaved()
{
    rereadHeader();
}

void Tfirsaliye::slipFormClosed()
{
    rereadHeader();
}

// Shows what another form has written to this waybill, such as its invoice number. It leaves the
// header alone when there is no record, when the record is new and has no stored row to read, and
// when unsaved changes would be overwritten.
void Tfirsaliye::rereadHeader()
{
    Dataset &header = d->document.header;
    if (!header.isActive() || header.isEmpty() || header.state() == Dataset::State::Insert || hasChanges())
        return;
    // Kept from before the copy, because the stored values replace the record and the edit is then
    // started again only if there was one.
    const bool editing = header.isEditing();
    platform::QueryDataset stored(session().DBConn);
    stored.setSql(u"SELECT * FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, header.fieldByName(u"FISNO"_s).value()}});
    stored.open();
    {
        // Holds the document's NoChange while the stored values are copied in, so they are not
        // treated as something the user typed. The scope ends with the block, before the mark is
        // updated.
        const NoChangeScope quiet(d->document.NoChange);
        editor().Data2Temp(stored);
    }
    updateInvoicedMark();
    if (!editing)
        return;
    try {
        header.edit();
    } catch (const platform::Abort &) {
        // Taken by another session meanwhile: shown read-only.
    }
}

void Tfirsaliye::DBGrid2KeyDown(QKeyEvent &key, bool &consumed)
{
    Tfmastdet2::DBGrid2KeyDown(key, consumed);
    // A key the base has used is not offered to the grid tools, so one press never acts twice.
    if (!consumed)
        d->gridTools->keyDown(key, consumed);
}

void Tfirsaliye::DBGrid2EditButtonClick()
{
    d->gridTools->pickLineCode();
}

QString Tfirsaliye::invoiceSlipCode(const QString &waybillKind)
{
    const WaybillKind *kind = waybillKindNamed(waybillKind);
    return kind ? kind->invoiceCode : QString();
}

void Tfirsaliye::Faturalastir1Click()
{
    Dataset &header = d->document.header;
    // Taken before the edit is cancelled and the conversion runs, so the slip code chosen later
    // rests on the waybill as the user saw it. Without a record the kind is empty.
    const QString kind = header.isActive() && !header.isEmpty() ? header.fieldByName(u"FISTURU"_s).asString() : QString();
    // A waybill whose edit holds nothing typed is stored as it stands; one
    // with changes is told to save first, after the conversion's own checks.
    if (header.state() == Dataset::State::Edit && !hasChanges())
        header.cancel();
    // The conversion calls back to post this waybill through the form's ordinary save. With the
    // flag off, dSetBeforePostCheck passes false to the save object, so the post is not refused
    // because of the invoice being stamped on it.
    const double invoice = faturaGecis(session(), d->document, editor(), [this] {
        lFatFisNoKont = false;
        const struct Restore
        {
            bool &flag;
            // Runs on every way out of the callback, also when the post throws, so the next
            // ordinary save is checked again.
            ~Restore() { flag = true; }
        } restore{lFatFisNoKont};
        btnpostClick();
    });
    // No invoice number means no invoice was made, and the waybill form simply stays as it is.
    if (invoice <= 0)
        return;
    SlipFormOpening opening;
    opening.cno = invoiceSlipCode(kind);
    opening.cObjKod = u"0050"_s;
    // Limits the slip form to the one new invoice: a returned 512 gives the condition FISNO = 512.
    opening.csorgu = platform::SqlCondition::equals(u"FISNO"_s, invoice);
    opening.cActivePage = u"1"_s;
    // Makes this form the one told of the invoice's save and close, which leads to rereadHeader.
    opening.SenderForm = this;
    furetimharAc(session(), opening);
}

bool Tfirsaliye::saved()
{
    const Dataset &header = d->document.header;
    // A new waybill is refused even if nothing was typed, since no stored row exists. One in edit
    // is refused only when it holds changes, so merely opening it for editing does not block
    // printing or copying.
    if (header.state() == Dataset::State::Insert || (header.isEditing() && hasChanges())) {
        core::UyariGoster(messages::SaveFirst);
        return false;
    }
    return true;
}

void Tfirsaliye::FormClose(QCloseEvent &event)
{
    Tfmastdet2::FormClose(event);
    // The base may have refused the close, for instance over unsaved changes; the sender hears
    // only of a close that really happens.
    if (event.isAccepted())
        tellSenderClosed(SenderForm);
}

} // namespace vexa::invoicing
