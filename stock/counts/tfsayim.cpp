/*
 * Runs the entry form of a stock count: one header row in `sayimm`, with the count's lines and
 * serials held in memory datasets that CountDocument shares. The constructor ties datasets,
 * document, panel and menu together, MasterShow then applies the grid layout and the user's
 * rights, and loadEntryRecord fetches the header before the lines. In the panel a barcode gives a
 * stock code, the code gives a shelf, and these with the counted quantity give the balance that
 * btnEkleClick passes on with the new line. Actions that work on the stored count first refuse
 * while beingChanged is true.
 */
#include "stock/counts/tfsayim.h"

#include "core/dictionary/valuelookup.h"
#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/export/gridexcelexport.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/lookupfields.h"
#include "framework/forms/menuitems.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/progress/progresswindow.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/report/pagemodel.h"
#include "stock/checks/stockrights.h"
#include "stock/counts/countactions.h"
#include "stock/counts/countdocument.h"
#include "stock/counts/countimport.h"
#include "stock/counts/countmessages.h"
#include "stock/counts/countreports.h"
#include "stock/serials/tftopluserino.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::stock {

using namespace Qt::StringLiterals;
using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Fisno = u"FISNO"_s;
const QString Module = u"M_SAYIM_GIRISI"_s;

/// A lines' column with a "..." button: the table it lists and its key.
struct LookupColumn
{
    // Compared without regard to case, and also the name of the line's field that receives the
    // chosen code.
    const char *field;
    const char *table;
    // Serves as both key and sort order of the list. It may differ from `field`: OZELKOD in a line
    // is filled from the key OKOD.
    const char *key;
    /// The list's condition, a text of the program's own.
    const char *filter;
};
// KALITEKOD and OZELKOD both list the table OKOD, so their filters on `falan` are what keeps the
// two sets of codes apart.
constexpr LookupColumn LookupColumns[] = {
    {"DOVKOD", "DOVIZ", "DOVKOD", ""},
    {"KONTEYNO", "KONTEYNER", "KONTEYNO", ""},
    {"KALITEKOD", "OKOD", "OKOD", "falan='KALITE'"},
    {"LOTNO", "STOKLOT", "LOTNO", ""},
    {"RAFKODU", "STOKRAF", "RAFKODU", ""},
    {"DEPOKOD", "DEPO", "DEPOKOD", ""},
    {"OZELKOD", "OKOD", "OKOD", "falan='STHAR'"},
};

// Gives nullptr for a column without a list, which DBGrid2EditButtonClick takes as nothing to do.
// The pointer leads into the constant table above and stays valid.
const LookupColumn *lookupColumn(const QString &field)
{
    for (const LookupColumn &c : LookupColumns)
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

/// The columns the grid shows but the user does not type.
constexpr const char *ReadOnlyColumns[] = {"STOKKOD", "STOKADI", "DEPOMIK", "DEPOFARK", "TUTAR"};

// Depot and shelf rights narrow a list only when the installation's switch is on and the user is
// not an administrator.
bool rightsApply(const core::Session &session, bool switchOn)
{
    return switchOn && !core::isAdministrator(session);
}

// Uses Turkish separators whatever the system's locale is: 1234.5 becomes "1.234,50". The counted
// quantity takes five decimals, so a difference of 0.004 is displayed as "0,00".
QString amountText(double value)
{
    return QLocale(QLocale::Turkish).toString(value, 'f', 2);
}

} // namespace

// Members are destroyed in reverse order, so `document` and `depotName`, which work on the
// datasets, go before them. Keep them declared after the datasets.
struct Tfsayim::Private
{
    explicit Private(core::Session &session)
        : sayimm(session.DBConn)
        , depo(session.DBConn)
    {
    }

    platform::QueryDataset sayimm;
    platform::MemoryDataset sayim;
    platform::MemoryDataset serials;
    platform::QueryDataset depo;
    framework::LookupFields depotName;
    std::unique_ptr<CountDocument> document;
    /// The balance "Bakiye" shows; none while it shows nothing.
    std::optional<double> shownBalance;
};

Tfsayim::Tfsayim(core::Session &session, QWidget *parent)
    : Tfmastdet2(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fsayim"_s);
    setWindowTitle(u"Sayım Bilgi Giriş"_s);
    // The table holds the one count the entry page shows; its result has a
    // column for the depot's name, which the name's lookup field fills.
    d->sayimm.setSql(u"SELECT SAYIMM.*, CAST(NULL AS VARCHAR(100)) AS DEPOADI FROM SAYIMM WHERE FISNO = :FISNO"_s,
                     {{Fisno, 0}});
    // The handler reaches `document` only when it runs, so it can be set before the document
    // exists. No record may be inserted until the document has been created further down.
    d->sayimm.events().onNewRecord = [this](Dataset &) { d->document->newCount(); };
    setMaster(d->sayimm, u"sayimm"_s, u"dbo.SAYIMM"_s);

    d->depo.setSql(u"SELECT DEPOKOD, DEPOADI FROM DEPO"_s);
    // Maps the header's DEPOKOD to the same key in `depo` and puts that row's DEPOADI into the
    // header's column of the same name.
    core::LookupField depoadi;
    depoadi.dataset = &d->sayimm;
    depoadi.name = u"DEPOADI"_s;
    depoadi.size = 30;
    depoadi.label = u"Depo Adı"_s;
    depoadi.keyFields = {u"DEPOKOD"_s};
    depoadi.lookupDataset = &d->depo;
    depoadi.lookupKeyFields = {u"DEPOKOD"_s};
    depoadi.resultField = u"DEPOADI"_s;
    d->depotName.bind({depoadi});

    // The document's line handlers go before the base's guard of the lines.
    d->document = std::make_unique<CountDocument>(session, d->sayimm, d->sayim, d->serials);
    // Comes after the document has been given the lines, because the checks look up their fields
    // by name and wrap the handlers already set on them.
    bindCodeChecks();
    setDetail(d->sayim, u"sayim"_s);
    // The editor gets a plain pointer; the form stays the owner of the document.
    editor().setWriter(d->document.get());
    buildPanel();

    SayilmayanlarRaporu1
        = framework::addMenuItem(*this, *PpMenuMD, u"Sayılmayanlar Raporu"_s, u"SayilmayanlarRaporu1"_s,
                                 QKeySequence(Qt::Key_F7), &Tfsayim::SayilmayanlarRaporu1Click);
    BakiyeliSayilmayanlar1
        = framework::addMenuItem(*this, *PpMenuMD, u"Bakiyeli sayılmayanlar raporu"_s, u"BakiyeliSayilmayanlar1"_s,
                                 QKeySequence(), &Tfsayim::BakiyeliSayilmayanlar1Click);
    SayimRaporu1 = framework::addMenuItem(*this, *PpMenuMD, u"Sayım Raporu"_s, u"SayimRaporu1"_s,
                                          QKeySequence(Qt::Key_F8), &Tfsayim::SayimRaporu1Click);
    SayimRaporuExcel1 = framework::addMenuItem(*this, *PpMenuMD, u"Sayım Raporu (Excel)"_s, u"SayimRaporuExcel1"_s,
                                               QKeySequence(Qt::SHIFT | Qt::Key_F8), &Tfsayim::SayimRaporuExcel1Click);
    SayimKabul1 = framework::addMenuItem(*this, *PpMenuMD, u"Sayım Kabul"_s, u"SayimKabul1"_s, QKeySequence(Qt::Key_F9),
                                         &Tfsayim::SayimKabul1Click);
    SifirBakiyeEkle1 = framework::addMenuItem(*this, *PpMenuMD, u"Sayılmayanları \"0\" bakiye olarak ekle"_s,
                                              u"SifirBakiyeEkle1"_s, QKeySequence(), &Tfsayim::SifirBakiyeEkle1Click);
    TxtDosyasindanAl1
        = framework::addMenuItem(*this, *PpMenuMD, u"Txt Dosyasından Verileri Al"_s, u"TxtDosyasindanAl1"_s,
                                 QKeySequence(), &Tfsayim::TxtDosyasindanAl1Click);
    PdlCihazindanAl1 = framework::addMenuItem(*this, *PpMenuMD, u"Pdl Cihazından Verileri Al"_s, u"PdlCihazindanAl1"_s,
                                              QKeySequence(), &Tfsayim::PdlCihazindanAl1Click);
    PdlHafizaBosalt1 = framework::addMenuItem(*this, *PpMenuMD, u"Pdl Cihazının Hafızasını Boşalt"_s,
                                              u"PdlHafizaBosalt1"_s, QKeySequence(), &Tfsayim::PdlHafizaBosalt1Click);
}

Tfsayim::~Tfsayim()
{
    // The pages must go while the datasets they show still exist. The base class would remove its
    // widgets only after `d` has been destroyed.
    destroyPages();
}

platform::QueryDataset &Tfsayim::sayimm() const
{
    return d->sayimm;
}

platform::MemoryDataset &Tfsayim::sayim() const
{
    return d->sayim;
}

platform::MemoryDataset &Tfsayim::serials() const
{
    return d->serials;
}

CountDocument &Tfsayim::document() const
{
    return *d->document;
}

// Creates the panel's edits first and connects their signals last, so that the initial setValue(0)
// does not already start a balance calculation.
void Tfsayim::buildPanel()
{
    core::Session &s = session();
    auto *panel = new QFrame(Splitter1);
    panel->setObjectName(u"pnlGiris"_s);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    const auto label = [panel](const QString &text) {
        auto *l = new QLabel(text, panel);
        return l;
    };
    edtBarkod = new QLineEdit(panel);
    edtBarkod->setObjectName(u"edtBarkod"_s);
    edtStokkod = new framework::TaComboEdit(s, panel);
    edtStokkod->setObjectName(u"edtStokkod"_s);
    edtStokkod->setXlTable(u"STOK"_s);
    edtStokkod->setXlKey(u"STOKKOD"_s);
    edtStokkod->setXlOrder(u"STOKKOD"_s);
    edtRafKodu = new framework::TaComboEdit(s, panel);
    edtRafKodu->setObjectName(u"edtRafKodu"_s);
    edtRafKodu->setXlTable(u"STOKRAF"_s);
    edtRafKodu->setXlKey(u"RAFKODU"_s);
    edtRafKodu->setXlOrder(u"RAFKODU"_s);
    aCalcEdit1 = new framework::TaCalcEdit(panel);
    aCalcEdit1->setObjectName(u"aCalcEdit1"_s);
    aCalcEdit1->setDecimals(5);
    aCalcEdit1->setValue(0);
    lblStokBakiye = new QLabel(panel);
    lblStokBakiye->setObjectName(u"lblStokBakiye"_s);
    lblSayimFark = new QLabel(panel);
    lblSayimFark->setObjectName(u"lblSayimFark"_s);
    btnEkle = new QPushButton(u"&Ekle"_s, panel);
    btnEkle->setObjectName(u"btnEkle"_s);

    grid->addWidget(label(u"Barkod"_s), 0, 0);
    grid->addWidget(edtBarkod, 1, 0);
    grid->addWidget(label(u"Stok Kodu"_s), 0, 1);
    grid->addWidget(edtStokkod, 1, 1);
    grid->addWidget(label(u"Raf Kodu"_s), 0, 2);
    grid->addWidget(edtRafKodu, 1, 2);
    grid->addWidget(label(u"Sayılan"_s), 0, 3);
    grid->addWidget(aCalcEdit1, 1, 3);
    grid->addWidget(label(u"Bakiye"_s), 0, 4);
    grid->addWidget(lblStokBakiye, 1, 4);
    grid->addWidget(label(u"Fark"_s), 0, 5);
    grid->addWidget(lblSayimFark, 1, 5);
    grid->addWidget(btnEkle, 1, 6);
    // Column 7 holds no widget. It takes the spare width, which keeps the fields in columns 0 to 6
    // together on the left.
    grid->setColumnStretch(7, 1);
    // Index 1 places the panel directly after the splitter's first pane. With stretch factor 0,
    // spare room goes to panes that have a larger factor.
    Splitter1->insertWidget(1, panel);
    Splitter1->setStretchFactor(1, 0);

    sbSeriNo = new QToolButton(Panel2);
    sbSeriNo->setObjectName(u"sbSeriNo"_s);
    sbSeriNo->setToolTip(u"Seri No Girişi (Ctrl+N)"_s);
    sbSeriNo->setText(u"SN"_s);
    sbSeriNo->setAutoRaise(true);
    sbSeriNo->setFixedSize(28, 28);
    sbSeriNo->setEnabled(false);
    if (auto *buttons = qobject_cast<QVBoxLayout *>(Panel2->layout()))
        buttons->insertWidget(1, sbSeriNo);
    // The key is an action of its own, so disabling the button does not disable Ctrl+N;
    // sbSeriNoClick therefore tests the state itself. The context limits the key to focus inside
    // this form, which keeps several open forms from competing for it.
    auto *serialKey = new QAction(this);
    serialKey->setObjectName(u"SeriNoGirisi1"_s);
    serialKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    serialKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(serialKey);
    framework::onTriggered(serialKey, this, &Tfsayim::sbSeriNoClick);
    connect(sbSeriNo, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { sbSeriNoClick(); }); });

    connect(edtBarkod, &QLineEdit::editingFinished, this,
            [this] { framework::runControlEvent([this] { edtBarkodExit(); }); });
    // textChanged also fires when code sets the text. A stock code written by edtBarkodExit thus
    // brings in its shelf and balance just as a typed one does.
    connect(edtStokkod, &QLineEdit::textChanged, this,
            [this] { framework::runControlEvent([this] { edtStokkodChange(); }); });
    connect(edtRafKodu, &QLineEdit::textChanged, this, [this] { framework::runControlEvent([this] { showBalance(); }); });
    connect(edtRafKodu, &QLineEdit::editingFinished, this,
            [this] { framework::runControlEvent([this] { edtRafKoduExit(); }); });
    connect(aCalcEdit1, &QLineEdit::textChanged, this, [this] { framework::runControlEvent([this] { showBalance(); }); });
    connect(btnEkle, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnEkleClick(); }); });
}

// Each check wraps the handler the field already has and calls it last, so the order of the calls
// in here decides the order in which the handlers run.
void Tfsayim::bindCodeChecks()
{
    // A typed code goes through its check, which offers the code's card
    // when it is missing and then stops the edit.
    const auto check = [this](platform::Dataset &dataset, const char *fieldName, const char *table, const char *key,
                              bool lines) {
        platform::Field &field = dataset.fieldByName(QLatin1String(fieldName));
        // `next` is taken while the new handler is being built, before setOnChange replaces the
        // old one.
        field.setOnChange([this, table, key, lines, next = field.onChange()](platform::Field &f) {
            const QString code = f.asString().trimmed();
            // An empty code passes unchecked, and so do line values the document writes itself
            // while `filling` is set. The header's depot is checked even then, since it is bound
            // with `lines` false. A missing code ends in Abort, and `next` does not run.
            if (!(lines && d->document->filling) && !code.isEmpty()
                && core::KodKontrol(session(), QLatin1String(table), QLatin1String(key), {}, QString(), this,
                                    core::CodeCheck::MustExist, code)
                       == core::CodeCheckResult::Missing)
                throw platform::Abort();
            if (next)
                next(f);
        });
    };
    check(d->sayim, "STOKKOD", "STOK", "STOKKOD", true);
    check(d->sayim, "RAFKODU", "STOKRAF", "RAFKODU", true);
    // The depot's name: a depot made since the form opened is read too.
    platform::Field &depot = d->sayimm.fieldByName(u"DEPOKOD"_s);
    // Bound before the depot's check, which then wraps it. A typed depot is therefore checked
    // first, then `depo` is read again if it lacks the code, and then the earlier handler runs. A
    // depot card created during the check is so found by the refresh.
    depot.setOnChange([this, next = depot.onChange()](platform::Field &f) {
        if (d->depo.isActive() && !d->depo.locate(u"DEPOKOD"_s, f.asString().trimmed()))
            d->depo.refresh();
        if (next)
            next(f);
    });
    check(d->sayimm, "DEPOKOD", "DEPO", "DEPOKOD", false);
    // A count, price or rate typed in the grid recomputes the line.
    for (const char *column : {"DEPOSAY", "DOVKUR", "FIYAT"})
        d->sayim.fieldByName(QLatin1String(column)).setOnChange([this](platform::Field &) {
            // Values the document writes while filling a line do not start a calculation here;
            // only changes from outside do.
            if (!d->document->filling)
                d->document->recomputeLine();
        });
}

void Tfsayim::MasterShow()
{
    core::Session &s = session();
    objkod = u"0058"_s;
    cmodul = Module;
    framework::FormatAyarlaDxMem(d->sayim, s);
    framework::GridLevel &lines = detailLevel();
    framework::CxGridListeAyarla(s, &lines, nullptr, u"L_SAYIMSATIR"_s);
    // The layout L_SAYIMSATIR decides which columns exist, and CxGridKolonBul gives a negative
    // index for one that is not there. Each column is therefore looked up before it is touched.
    for (const char *column : ReadOnlyColumns)
        if (const int at = framework::CxGridKolonBul(lines, QLatin1String(column)); at >= 0)
            lines.column(at).readOnly = true;
    for (const LookupColumn &c : LookupColumns)
        if (framework::CxGridKolonBul(lines, QLatin1String(c.field)) >= 0)
            showEllipsisButton(QLatin1String(c.field));
    // Until the depots are open, the depot's change handler skips its search, because it tests
    // isActive first.
    d->depo.open();

    const core::StockRightSwitches &switches = s.slot<core::StockRightSwitches>();
    // The panel's shelf edit exists since construction and can be restricted at once. The header's
    // depot edit belongs to the entry page and is looked up only after the base's MasterShow.
    if (rightsApply(s, switches.StkRafKnt))
        edtRafKodu->setCodeLookup(RafKoduLookupAyarla(s));

    Tfmastdet2::MasterShow();

    // The cast gives null both when the page has no DEPOKOD item and when its editor takes no
    // lookup settings; in either case nothing is set.
    if (rightsApply(s, switches.StkDepoKnt))
        if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"DEPOKOD"_s)))
            edit->setCodeLookup(DepoKoduLookupAyarla(s));
    // Asked silently: a user without the right simply does not get the item and sees no message on
    // opening the form.
    SayimKabul1->setVisible(core::IslemYetkisi(s, Module, u"Z01_SKBL"_s, core::Notify::Silent));
    showDepotName();
    sbSeriNo->setEnabled(d->sayimm.isEditing());
    // Without its list the count's lines are read at once.
    if (cActivePage == QLatin1String("1") && !lyeni && d->sayimm.isEditing())
        readCount();
}

void Tfsayim::dSourceStateChange()
{
    Tfmastdet2::dSourceStateChange();
    sbSeriNo->setEnabled(d->sayimm.isEditing());
}

void Tfsayim::showDepotName()
{
    // The page may have no DEPOKOD item; then there is no place for the name and no label is made.
    QWidget *depot = framework::EkranItemBul(*TabGiris1, u"DEPOKOD"_s);
    if (!depot)
        return;
    const framework::EditorFactory factory(framework::EditorColors::fromSession(session()));
    QWidget *name = factory.create(framework::ControlKind::DataLabel, &d->sayimm, u"DEPOADI"_s, TabGiris1);
    name->setObjectName(u"lblDepoAdi"_s);
    // Placed 8 pixels to the right of the depot's editor and given its height, so the editor must
    // already have its final position when this runs.
    name->setGeometry(depot->x() + depot->width() + 8, depot->y(), 250, depot->height());
    name->show();
}

// Brings the list's current count onto the entry page: header first, then the base's part, then
// lines and serials.
void Tfsayim::loadEntryRecord()
{
    // A count being inserted has no stored header or lines to fetch.
    if (lInserting)
        return;
    // A header already in edit is left alone, as fetching it again would put its typed values at
    // risk. Otherwise the list's FISNO replaces the parameter, initially 0: with the list on count
    // 125 the query returns just that header.
    if (!d->sayimm.isEditing() && qry().isActive() && !qry().isEmpty()) {
        d->sayimm.setParams({{Fisno, qry().fieldByName(Fisno).asFloat()}});
        if (d->sayimm.isActive())
            d->sayimm.refresh();
        else
            d->sayimm.open();
    }
    Tfmastdet2::loadEntryRecord();
    // Read once the lock is held: they are the lines the save replaces.
    readCount();
}

// recordSaved must follow the load, so that a change noted while the lines were filled does not
// remain. The qualified call runs TfBaseFormDBMD's own version, even if a class below it overrides
// the method.
void Tfsayim::readCount()
{
    d->document->load();
    // The lines as the count has them: no change to ask about.
    TfBaseFormDBMD::recordSaved();
}

// The base ends the header's edit first; reading the count again then replaces lines and serials
// typed since with the stored ones.
void Tfsayim::cancelEdit()
{
    Tfmastdet2::cancelEdit();
    readCount();
}

// A header in Insert state counts as changed even if nothing was typed, since the count is not
// stored yet. Otherwise the form's own changes and those the document knows of are both asked for.
bool Tfsayim::beingChanged() const
{
    return d->sayimm.state() == Dataset::State::Insert || hasChanges() || d->document->unsaved();
}

void Tfsayim::edtBarkodExit()
{
    const QString barcode = edtBarkod->text().trimmed();
    // An empty barcode leaves the stock code as it is, so that a code can be typed without one.
    if (barcode.isEmpty())
        return;
    platform::Query q(session().DBConn, u"SELECT STOKKOD FROM STOKBARKOD WHERE STBARKOD = :STBARKOD"_s);
    q.bind(u"STBARKOD"_s, barcode).exec();
    // A barcode not found in STOKBARKOD is taken as a stock code itself; if several rows match,
    // the first one counts. Setting the same text again emits no textChanged, so a repeated call
    // does not overwrite a shelf the user has changed meanwhile.
    edtStokkod->setText(q.next() ? q.text(u"STOKKOD"_s) : barcode);
}

void Tfsayim::edtStokkodChange()
{
    const QString code = edtStokkod->text().trimmed();
    // Without a code the card is not queried and the shelf is emptied.
    const QString shelf = code.isEmpty() ? QString()
                                         : core::DegerAl(session(), u"STOK"_s, u"RAFKODU"_s,
                                                         SqlCondition::equals(u"STOKKOD"_s, code));
    edtRafKodu->setText(shelf.trimmed());
    // Needed although a changed shelf already calls showBalance: when the old and the new stock
    // both lie on shelf R1, the shelf's text does not change and no signal comes.
    showBalance();
}

// The result lets btnEkleClick stop on an unknown shelf. An empty one is accepted, as a shelf is
// not required here.
bool Tfsayim::edtRafKoduExit()
{
    const QString shelf = edtRafKodu->text().trimmed();
    if (shelf.isEmpty())
        return true;
    if (core::KodKontrol(session(), u"STOKRAF"_s, u"RAFKODU"_s, {}, QString(), this, core::CodeCheck::MustExist, shelf)
        == core::CodeCheckResult::Missing) {
        edtRafKodu->setFocus();
        return false;
    }
    return true;
}

void Tfsayim::showBalance()
{
    const QString code = edtStokkod->text().trimmed();
    // Without a stock there is no balance. Resetting it keeps the balance of the previous stock
    // from going into a later line.
    if (code.isEmpty()) {
        d->shownBalance.reset();
        lblStokBakiye->clear();
        lblSayimFark->clear();
        return;
    }
    double balance = 0;
    double difference = 0;
    d->document->BakiyeHesap(code, edtRafKodu->text(), aCalcEdit1->value(), balance, difference);
    // Kept unrounded for btnEkleClick: a balance of 12.34567 is displayed as "12,35" but goes into
    // the line in full.
    d->shownBalance = balance;
    lblStokBakiye->setText(amountText(balance));
    lblSayimFark->setText(amountText(difference));
}

// Adds the panel's entry as a line. The panel is emptied only after SatirEkle has succeeded, so a
// refused entry stays there to be corrected.
void Tfsayim::btnEkleClick()
{
    if (d->document->depot().isEmpty()) {
        core::UyariGoster(messages::CountDepotMissing);
        return;
    }
    // The exits of the edits run first, as leaving them would.
    edtBarkodExit();
    if (!edtRafKoduExit())
        return;
    // Calculated once more, so that the line gets the balance as it is now and not as it was at
    // the last keystroke.
    showBalance();
    if (!d->document->SatirEkle(edtStokkod->text(), edtRafKodu->text(), QString(), aCalcEdit1->value(),
                                d->shownBalance.value_or(0), true, true))
        return;
    // Clearing the stock code also clears the shelf and both labels through edtStokkodChange. The
    // focus then returns to the barcode, ready for the next item.
    edtBarkod->clear();
    edtStokkod->clear();
    edtRafKodu->clear();
    aCalcEdit1->setValue(0);
    edtBarkod->setFocus();
}

void Tfsayim::sbSeriNoClick()
{
    // Ctrl+N arrives here even while the button is disabled, hence the test for an edited header.
    // Without a line there is nothing to give serials to.
    if (!d->sayimm.isEditing() || !d->sayim.isActive() || d->sayim.isEmpty())
        return;
    // A line still in edit is posted first, so that the serial entry works with its typed values.
    if (d->sayim.isEditing())
        d->sayim.post();
    topluserino2Ac(session(), d->serials, d->sayim);
}

void Tfsayim::DBGrid2EditButtonClick()
{
    const platform::Field *field = currentDetailField();
    const LookupColumn *c = field ? lookupColumn(field->name()) : nullptr;
    // Leaves when the column has no list or the lines may not be changed at the moment.
    if (!c || !linesEditable())
        return;
    core::Session &s = session();
    Dataset &lines = d->sayim;
    framework::LookupRequest request;
    request.table = QLatin1String(c->table);
    request.keyField = QLatin1String(c->key);
    request.order = QLatin1String(c->key);
    request.filter = QLatin1String(c->filter);
    const core::StockRightSwitches &switches = s.slot<core::StockRightSwitches>();
    const QString name = QLatin1String(c->field);
    std::optional<core::CodeLookup> rights;
    if (name == QLatin1String("RAFKODU") && rightsApply(s, switches.StkRafKnt))
        rights = RafKoduLookupAyarla(s);
    else if (name == QLatin1String("DEPOKOD") && rightsApply(s, switches.StkDepoKnt))
        rights = DepoKoduLookupAyarla(s);
    // Under rights, the table, condition, order and key all come from the rights' lookup, so the
    // list offers only what this user may choose.
    if (rights) {
        request.table = rights->table;
        request.condition = rights->filter;
        request.order = rights->order;
        request.keyField = rights->key;
    }
    // Limits the batches to those of the line's own stock. LOTNO has no rights lookup, so this
    // does not displace a condition set above.
    if (name == QLatin1String("LOTNO"))
        request.condition = SqlCondition::equals(u"STOKKOD"_s, lines.fieldByName(u"STOKKOD"_s).asString());
    framework::chooseCode(s, lines, name, request);
}

void Tfsayim::SayilmayanlarRaporu1Click()
{
    // The report is given only the session and cannot see lines on the screen; unsaved ones would
    // be missing from it.
    if (beingChanged())
        core::refuse(session(), messages::CountSaveFirst);
    framework::showReportPreview(uncountedPages(session()), framework::PreviewMode::NonModal, this);
}

void Tfsayim::BakiyeliSayilmayanlar1Click()
{
    if (beingChanged())
        core::refuse(session(), messages::CountSaveFirst);
    // Only the depot comes from the form; the counted lines are not passed, which is why the count
    // must be saved here too.
    framework::showReportPreview(uncountedWithBalancePages(session(), d->document->depot()),
                                 framework::PreviewMode::NonModal, this);
}

void Tfsayim::SayimRaporu1Click()
{
    // This report is built from the lines on the screen and so needs no saved count, but a line
    // still in edit has to be posted to appear with its new values.
    if (d->sayim.isEditing())
        d->sayim.post();
    framework::showReportPreview(countListPages(d->sayim), framework::PreviewMode::NonModal, this);
}

void Tfsayim::SayimRaporuExcel1Click()
{
    // Without the right R_EXCEL the user is told so and the action ends here. What is exported is
    // the grid, with the columns of its layout.
    core::abortUnless(core::IslemYetkisi(session(), Module, u"R_EXCEL"_s, core::Notify::Show));
    framework::ExportGridToExcel(detailLevel(), u"Sayım Raporu"_s);
}

void Tfsayim::SifirBakiyeEkle1Click()
{
    if (beingChanged())
        core::refuse(session(), messages::CountSaveFirst);
    // Held in a local variable, so the progress window lasts until the method ends, including when
    // addZeroCounts throws.
    const auto progress = framework::ShowProgress(this, u"Sayılmayanlar"_s);
    d->document->addZeroCounts(*progress);
    TfBaseFormDBMD::recordSaved();
}

void Tfsayim::SayimKabul1Click()
{
    if (beingChanged())
        core::refuse(session(), messages::CountSaveFirst);
    // Zero means that nothing was accepted; the form then keeps the count and its lock.
    if (acceptCount(session(), this, *d->document) == 0)
        return;
    // The count is gone with its lines: its lock goes, and the list shows
    // the counts that are left (a form without one closes).
    if (d->sayimm.isEditing())
        d->sayimm.cancel();
    // Released only after the header's edit has been cancelled, so that no row is in edit without
    // its lock.
    editor().unlock();
    if (!listTabVisible()) {
        closeForm();
        return;
    }
    refreshList(false);
    showPage(TabSheet2);
}

void Tfsayim::TxtDosyasindanAl1Click()
{
    // Both imports hand the document over through this adapter, so they fill the same count and
    // differ only in their source. It lives just for the call.
    CountDocumentImport count(*d->document);
    importCountFile(session(), this, count);
}

void Tfsayim::PdlCihazindanAl1Click()
{
    CountDocumentImport count(*d->document);
    importTerminalRecords(session(), this, count);
}

void Tfsayim::PdlHafizaBosalt1Click()
{
    // Takes no count: this concerns the terminal's memory, and the lines on the screen are not
    // involved.
    eraseTerminalRecords(session());
}

Tfsayim *sayimAc(core::Session &session, const core::PlainOpening &opening)
{
    // The callback hands the form its `cActivePage`; MasterShow compares it with "1" to decide
    // whether the lines are read at once.
    return framework::openCard<Tfsayim>(session, u"SAYIMM"_s, u"Sayım Bilgi Giriş"_s, opening.lsorgu, opening.lyeni,
                                        opening.csorgu, [&](Tfsayim &form) { form.cActivePage = opening.cActivePage; });
}

} // namespace vexa::stock
