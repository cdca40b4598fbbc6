/*
 * Lets the user enter new requests as a header with stock lines, and prints them. The form holds a
 * RequestEntry, whose two datasets it binds as master and detail and which it also sets as the
 * editor's writer, so saving goes through the entry. Grid keys, cell buttons and move buttons all
 * end in calls on that entry, and a change of stock code comes back through a field event to fill
 * the unit and name. The outputs gather header, lines and account card into one RequestPrint.
 * MasterShow has to run before the form is used, as it lays out the grid and the lookups.
 */
#include "orders/requests/tftalepgiris.h"

#include "framework/forms/menuitems.h"
#include "framework/widgets/controlevent.h"
#include "orders/requests/requestentry.h"
#include "orders/requests/requestlistrefresh.h"
#include "orders/requests/requestoutputs.h"

#include "core/dictionary/valuelookup.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"
#include "stock/checks/stockrights.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

using platform::Dataset;
using platform::SqlCondition;

namespace {

// The kinds output() switches on. The request list numbers its own kinds differently, so the
// values can't be exchanged between the two forms.
enum Output { TextPrint, Word, Excel, TextDesigns, ExcelDesigns };

} // namespace

// State that the grid, the editor and the print calls refer to by address; it has to outlive the
// pages.
struct Tftalepgiris::Private
{
    explicit Private(core::Session &session)
        : entry(session)
        , kart(session.DBConn)
    {
        // Only prepared here with an empty account; output() sets the real one and opens the query
        // on first use.
        kart.setSql(u"SELECT * FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, QString()}});
    }

    RequestEntry entry;
    platform::QueryDataset kart;
};

// Binds the entry's datasets to the base form, then adds the line-move buttons and the popup
// items. The event handlers capture this and reach the entry through d, so they are valid only
// while the form lives.
Tftalepgiris::Tftalepgiris(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"ftalepgiris"_s);
    setWindowTitle(u"Talep Giriş"_s);
    RequestEntry &e = d->entry;
    // Every new header record gets its starting values from the entry, whichever command appended
    // it.
    e.talepm.events().onNewRecord = [this](Dataset &) { d->entry.newEntry(); };
    platform::Field &stock = e.talep.fieldByName(u"STOKKOD"_s);
    // Hangs on the field, not on the grid cell, so values set by code trigger the check too unless
    // NoChange is set.
    stock.setOnChange([this](platform::Field &f) { stockCodeChanged(f); });
    setMaster(e.talepm, u"talep"_s);
    setDetail(e.talep, u"talepsatir"_s);
    editor().setWriter(&e);

    auto *moves = new QVBoxLayout;
    // Builds one move button. The handler is captured by value because the connection outlives
    // this lambda, and the name also picks the image: 88 for sbYukari, 87 otherwise.
    const auto button = [&](const char *name, const QString &hint, void (Tftalepgiris::*handler)()) {
        auto *b = new QToolButton(Panel2);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        framework::ResimAta(session, QLatin1String(name) == QLatin1String("sbYukari") ? 88 : 87, b);
        connect(b, &QToolButton::clicked, this, [this, handler] { framework::runControlEvent([&] { (this->*handler)(); }); });
        moves->addWidget(b);
        return b;
    };
    sbYukari = button("sbYukari", u"Bir satır yukarı (Ctrl+Yukarı)"_s, &Tftalepgiris::sbYukariClick);
    sbAsagi = button("sbAsagi", u"Bir satır aşağı (Ctrl+Aşağı)"_s, &Tftalepgiris::sbAsagiClick);
    moves->addStretch();
    // A Qt widget accepts only one layout, so the buttons join an existing box layout and become
    // the panel's own only when there is none.
    if (auto *layout = qobject_cast<QBoxLayout *>(Panel2->layout()))
        layout->addLayout(moves);
    else
        Panel2->setLayout(moves);

    // The shifted key of a print command opens its designs: F4 prints and Shift+F4 edits the text
    // form, F11 and Shift+F11 do the same for Excel.
    framework::addMenuItem(*this, *PpMenuMD, u"Talep Yazdır"_s, u"TalepYazdir1"_s, QKeySequence(Qt::Key_F4),
                           &Tftalepgiris::TalepYazdir1Click);
    framework::addMenuItem(*this, *PpMenuMD, u"Word Dökümü"_s, u"WordDokumu1"_s, QKeySequence(Qt::Key_F12),
                           &Tftalepgiris::WordDokumu1Click);
    framework::addMenuItem(*this, *PpMenuMD, u"Excel Dökümü"_s, u"ExcelDokumu1"_s, QKeySequence(Qt::Key_F11),
                           &Tftalepgiris::ExcelDokumu1Click);
    framework::addMenuItem(*this, *PpMenuMD, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                           &Tftalepgiris::CariKart1Click);
    framework::addMenuItem(*this, *PpMenuMD, u"Stok Bilgi"_s, u"StokBilgi1"_s, QKeySequence(Qt::Key_F8),
                           &Tftalepgiris::StokBilgi1Click);
    framework::addMenuItem(*this, *PpMenuMD, u"Excel Form Dizaynı"_s, u"ExcelFormDizayni1"_s,
                           QKeySequence(Qt::SHIFT | Qt::Key_F11), &Tftalepgiris::ExcelFormDizayni1Click);
    framework::addMenuItem(*this, *PpMenuMD, u"Talep Form Dizayn"_s, u"TalepFormDizayn1"_s,
                           QKeySequence(Qt::SHIFT | Qt::Key_F4), &Tftalepgiris::TalepFormDizayn1Click);
}

Tftalepgiris::~Tftalepgiris()
{
    // The pages show datasets owned by d, which is released before the base class is destroyed.
    // They must go first, or their controls would outlive the data they are bound to.
    destroyPages();
}

RequestEntry &Tftalepgiris::entry() const
{
    return d->entry;
}

// Sets the table, key and rights codes, formats and lays out the grid, and then lets the base show
// the form. The identifying values have to be in place before the base call; the changes to single
// controls follow it.
void Tftalepgiris::MasterShow()
{
    core::Session &s = session();
    cTblName = u"TALEP"_s;
    cPKey = QStringList{u"REFNO"_s};
    cmodul = u"M_TALEPYONETIM"_s;
    objkod = u"1350"_s;
    framework::FormatAyarlaDxMem(d->entry.talep, s);
    // These are the columns that get a cell button; cxGrid1DBTableView1ButtonClick has a branch
    // for each, so the two lists must be kept in step.
    const QString buttonColumns[] = {u"STOKKOD"_s, u"BIRIM"_s, u"SISNO"_s};
    framework::GridLevel &lines = layOutDetailGrid(u"L_TALEPGIRIS"_s, buttonColumns);
    // The name is filled from the stock card by stockCodeChanged, so typing over it is barred. A
    // design without the column gives a negative index and is left alone.
    if (const int name = framework::CxGridKolonBul(lines, u"STOKADI"_s); name >= 0)
        lines.column(name).readOnly = true;

    Tfmastdet2i::MasterShow();

    // A screen without this field, or with a control that takes no lookup settings, gives null
    // here and is skipped.
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"YETKIKODU"_s)))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(s));
    // The restricted depot lookup applies only while the depot control switch is on, and
    // administrators keep the ordinary one.
    if (s.slot<core::StockRightSwitches>().StkDepoKnt && !core::isAdministrator(s))
        for (const QString &depot : {u"DEPOKOD"_s, u"DEPOKODK"_s})
            if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, depot)))
                edit->setCodeLookup(stock::DepoKoduLookupAyarla(s));
    btnedit->setVisible(false);
    // With the list tab hidden the form could otherwise stay on a page the user cannot reach a tab
    // for.
    if (!listTabVisible() && !entryPageActive())
        SayfaGec(TabSheet1, true);
}

bool Tftalepgiris::SatirEkleTalep(const QDateTime &dTarih, const QString &cKodu, const QString &cStokKod,
                                  const QString &cBirim, double nMiktar, const QDateTime &dIstenenTarih)
{
    return d->entry.SatirEkleTalep(dTarih, cKodu, cStokKod, cBirim, nMiktar, dIstenenTarih);
}

// Checks a changed stock code and copies unit and name from its card to the line. The entry can
// set NoChange to write the code without this dialog and lookup.
void Tftalepgiris::stockCodeChanged(platform::Field &field)
{
    RequestEntry &e = d->entry;
    if (e.NoChange)
        return;
    core::Session &s = session();
    const QString code = field.asString().trimmed();
    // A missing code offers the stock card; the save checks again.
    core::KodKontrol(s, u"STOK"_s, u"STOKKOD"_s, {}, QString(), this, core::CodeCheck::MustExist, code);
    // Set only after the check, and restored on every way out, exceptions included, so a failed
    // lookup can't leave the handler switched off.
    const QScopedValueRollback quiet(e.NoChange, true);
    const SqlCondition card = SqlCondition::equals(u"STOKKOD"_s, code);
    // An emptied code clears unit and name without a query; otherwise both are read with the same
    // condition on the stock card.
    e.talep.fieldByName(u"BIRIM"_s).setValue(code.isEmpty() ? QString() : core::DegerAl(s, u"STOK"_s, u"BIRIM"_s, card));
    e.talep.fieldByName(u"STOKADI"_s).setValue(code.isEmpty() ? QString() : core::DegerAl(s, u"STOK"_s, u"CINSI"_s, card));
}

// Ctrl with an arrow is consumed even when the lines are locked, as the click handlers test that
// themselves; Insert on locked lines goes on to the base.
void Tftalepgiris::cxGrid1DBTableView1KeyDown(QKeyEvent &key, bool &consumed)
{
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    if (control && (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down)) {
        consumed = true;
        key.key() == Qt::Key_Up ? sbYukariClick() : sbAsagiClick();
        return;
    }
    if (key.key() == Qt::Key_Insert && linesEditable()) {
        consumed = true;
        d->entry.talep.append();
        return;
    }
    Tfmastdet2i::cxGrid1DBTableView1KeyDown(key, consumed);
}

// The same move keys while a cell editor has the focus. Here locked lines leave the key to the
// base instead of swallowing it.
void Tftalepgiris::cxGrid1DBTableView1EditKeyDown(QWidget &editor, QKeyEvent &key, bool &consumed)
{
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    if (control && (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) && linesEditable()) {
        consumed = true;
        key.key() == Qt::Key_Up ? sbYukariClick() : sbAsagiClick();
        return;
    }
    Tfmastdet2i::cxGrid1DBTableView1EditKeyDown(editor, key, consumed);
}

void Tftalepgiris::sbYukariClick()
{
    // The buttons and both key handlers meet here, so this one test covers them all.
    if (linesEditable())
        d->entry.moveLine(-1);
}

void Tftalepgiris::sbAsagiClick()
{
    if (linesEditable())
        d->entry.moveLine(1);
}

// Opens the selection list that belongs to the clicked column and writes the choice back. Each
// branch fills table, key and order; a field without a branch does nothing.
void Tftalepgiris::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    RequestEntry &e = d->entry;
    if (!linesEditable() || !e.talep.isActive())
        return;
    const QString field = fieldName.toUpper();
    framework::LookupRequest request;
    if (field == u"STOKKOD") {
        request.table = u"STOK"_s;
        request.keyField = u"STOKKOD"_s;
        request.order = u"STOKKOD"_s;
    } else if (field == u"BIRIM") {
        request.table = u"STOKBIRIM"_s;
        request.keyField = u"BIRIM"_s;
        request.order = u"BIRIM"_s;
        // Only units of the line's own stock code are offered, so with no code on the line the
        // condition compares with an empty one.
        request.condition = SqlCondition::equals(u"STOKKOD"_s, e.talep.fieldByName(u"STOKKOD"_s).asString().trimmed());
    } else if (field == u"SISNO") {
        request.table = u"TEKNIKT_VIEW"_s;
        request.keyField = u"SISNO"_s;
        request.order = u"SISNO"_s;
        // Limited by the account in the header, not by anything on the line.
        request.condition = SqlCondition::equals(u"KODU"_s, e.talepm.fieldByName(u"KODU"_s).asString().trimmed());
    } else {
        return;
    }
    // The cell's present text starts the search; without a line there is no value to read.
    request.searchText = e.talep.isEmpty() ? QString() : e.talep.fieldByName(field).asString();
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    if (!chosen || chosen->isEmpty())
        return;
    // A chosen code goes through the entry's own commit, not the plain assignment below, which
    // serves the other two columns.
    if (field == u"STOKKOD") {
        e.stockCodeCommitted(chosen->first());
        return;
    }
    // The dataset must be in edit state before a field is set, and a line already being edited is
    // not started again.
    if (!e.talep.isEditing())
        e.talep.edit();
    e.talep.fieldByName(field).setValue(chosen->first());
}

// Every print and design command runs through here, so they all see the same header, lines and
// account card.
void Tftalepgiris::output(int kind)
{
    core::Session &s = session();
    RequestEntry &e = d->entry;
    const QString account = e.talepm.fieldByName(u"KODU"_s).asString().trimmed();
    d->kart.setParams({{u"KODU"_s, account}});
    // The parameter is set first: the first output opens the query with it, later ones refresh and
    // so follow a changed account.
    d->kart.isActive() ? d->kart.refresh() : d->kart.open();
    // Holds pointers to the live datasets, not copies, so the outputs work on what the form
    // currently contains.
    const RequestPrint print{.header = &e.talepm,
                             .lines = &e.talep,
                             .kart = &d->kart,
                             .account = account,
                             .documentName = e.talepm.fieldByName(u"TAKIPREFNO"_s).asString().trimmed(),
                             .senderKind = u"Tftalepgiris"_s,
                             .sender = this};
    switch (kind) {
    case TextPrint:
        printRequests(s, print);
        break;
    case Word:
        wordRequests(s, print);
        break;
    case Excel:
        excelRequests(s, print);
        break;
    case TextDesigns:
        requestDesigns(s, print, false);
        break;
    case ExcelDesigns:
        requestDesigns(s, print, true);
        break;
    }
}

void Tftalepgiris::TalepYazdir1Click()
{
    output(TextPrint);
}

void Tftalepgiris::WordDokumu1Click()
{
    output(Word);
}

void Tftalepgiris::ExcelDokumu1Click()
{
    output(Excel);
}

void Tftalepgiris::TalepFormDizayn1Click()
{
    output(TextDesigns);
}

void Tftalepgiris::ExcelFormDizayni1Click()
{
    output(ExcelDesigns);
}

// Opens the account card of the header's account. CKP is read from the account's own record and
// handed over as an extra; without an account nothing opens.
void Tftalepgiris::CariKart1Click()
{
    core::Session &s = session();
    const QString kodu = d->entry.talepm.fieldByName(u"KODU"_s).asString().trimmed();
    if (kodu.isEmpty())
        return;
    const QString ckp = core::DegerAl(s, u"KART"_s, u"CKP"_s, SqlCondition::equals(u"KODU"_s, kodu));
    s.registry().part<core::FormOpeners>().open(u"carikart2Ac"_s, core::OpenerCall{.session = s,
                                                                                   .csorgu = SqlCondition::equals(u"KODU"_s, kodu),
                                                                                   .cActivePage = u"1"_s,
                                                                                   .sender = this,
                                                                                   .extras = {{u"cCKP"_s, ckp}}});
}

// Needs a current line for the stock code and adds the header's account to the query.
void Tftalepgiris::StokBilgi1Click()
{
    const Dataset &lines = d->entry.talep;
    if (!lines.isActive() || lines.isEmpty())
        return;
    stock::stokbilgiAc(session(), {.cStokKod = lines.fieldByName(u"STOKKOD"_s).asString().trimmed(),
                                   .cCariKod = d->entry.talepm.fieldByName(u"KODU"_s).asString().trimmed()});
}

// The base decides first whether the form may close; a refused close must not refresh the list.
// SenderForm is a QPointer, so a list destroyed meanwhile is passed as null.
void Tftalepgiris::FormClose(QCloseEvent &event)
{
    Tfmastdet2i::FormClose(event);
    if (event.isAccepted())
        refreshRequestList(SenderForm.data());
}

} // namespace vexa::orders::requests
