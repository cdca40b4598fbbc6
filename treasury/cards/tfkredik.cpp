/*
 * Runs the credit-card slip window by keeping two datasets, the KKM header and an in-memory
 * instalment grid, in step with one CardSlip. Typed instalment changes go from the grid's handlers
 * into the slip, and its keys, defaults and totals come back into the datasets. Grid row recNo() -
 * 1 and the index in the slip's lines denote the same instalment, so both sides must add, move and
 * remove together. Printing reads the slip from the database again, apart from what is on screen.
 */
#include "treasury/cards/tfkredik.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/virtualfields.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/heldbackhandlers.h"
#include "framework/forms/lookupfields.h"
#include "framework/forms/menuitems.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/nameddataset.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "printing/engine/formbasim.h"
#include "treasury/cards/cardslip.h"
#include "treasury/cards/tfkredikpln.h"
#include "treasury/cheques/tfportfoliovoucher.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString SlipNo = u"REFNO"_s;

// An invalid date becomes a null date-time, so the column is emptied but keeps its type; a valid
// one is stored at midnight.
QVariant storedDate(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant(QMetaType(QMetaType::QDateTime));
}

void reopen(platform::QueryDataset &q, const QString &sql, const platform::SqlParams &params)
{
    if (q.isActive())
        q.close();
    q.setSql(sql, params);
    q.open();
}

} // namespace

struct Tfkredik::Private
{
    explicit Private(core::Session &session)
        : header(session.DBConn)
        , slip(session, CardSlip::RecordLock::Editor)
        , account(session.DBConn)
        , project(session.DBConn)
        , printHeader(session.DBConn)
        , printLines(session.DBConn)
        , printAccount(session.DBConn)
    {
    }

    platform::QueryDataset header;
    platform::MemoryDataset lines;
    CardSlip slip;
    /// The header's account (KART by KODU) and project (TEKPROJE by PRJNO).
    platform::QueryDataset account;
    platform::QueryDataset project;
    framework::LookupFields lookups;
    Dataset::Subscription codeWatch;
    platform::QueryDataset printHeader;
    platform::QueryDataset printLines;
    platform::QueryDataset printAccount;
    /// While the form writes the slip into the datasets, their handlers hand
    /// nothing to the slip; so while NoChange loads lines.
    bool NoChange = false;
    // Index in slip.lines of the instalment added for a grid row not yet posted, -1 when there is
    // none; a cancel uses it to take that instalment out again.
    int insertedRow = -1;
};

Tfkredik::Tfkredik(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fkredik"_s);
    setWindowTitle(u"Kredi Kartı Slip Girişi"_s);
    // FIRMA and PRJKOD are empty typed columns that MasterShow() binds to the account and project
    // lookups. The query asks for slip 0 until readSlip() sets a number.
    d->header.setSql(u"SELECT KKM.*, CAST(NULL AS VARCHAR(150)) AS FIRMA, CAST(NULL AS VARCHAR(100)) AS PRJKOD "
                     "FROM KKM WHERE REFNO = :REFNO"_s,
                     {{SlipNo, 0}});
    d->header.events().onNewRecord = [this](Dataset &) { headerNewRecord(); };
    setMaster(d->header, u"kkm"_s, u"dbo.KKM"_s);

    // Creates the memory dataset's fields after KKH; it must run before bindLineFields(), which
    // looks TUTAR and VTARIH up by name.
    core::AlanlariOlusturConn(session, u"KKH"_s, d->lines, session.DBConn);
    d->lines.fieldByName(SlipNo).setRequired(false);
    bindLineFields();
    setDetail(d->lines, u"kkh"_s);

    editor().setWriter(&d->slip);

    demePlanOlutur1 = framework::addMenuItem(*this, *PpMenuMD, u"Ödeme/Tahsilat Planı Oluştur"_s, u"demePlanOlutur1"_s,
                                             QKeySequence(Qt::Key_F7), &Tfkredik::demePlanOlutur1Click);
    CariKart1 = framework::addMenuItem(*this, *PpMenuMD, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                       &Tfkredik::CariKart1Click);
    FormBas1 = framework::addMenuItem(*this, *PpMenuMD, u"Form Bas"_s, u"FormBas1"_s, QKeySequence(Qt::Key_F4),
                                      &Tfkredik::FormBas1Click);
    FormDizayn1 = framework::addMenuItem(*this, *PpMenuMD, u"Form Dizaynı"_s, u"FormDizayn1"_s,
                                         QKeySequence(Qt::SHIFT | Qt::Key_F4), &Tfkredik::FormDizayn1Click);
}

Tfkredik::~Tfkredik()
{
    // Done here, while d still exists: this class's members are destroyed before the base
    // destructor runs, and the pages show d's datasets.
    destroyPages();
}

platform::QueryDataset &Tfkredik::header() const
{
    return d->header;
}

platform::MemoryDataset &Tfkredik::lines() const
{
    return d->lines;
}

CardSlip &Tfkredik::slip() const
{
    return d->slip;
}

// Prepares names, lookups and grid formats, lets the base class show the window, then finishes the
// entry page. An editor not found on TabGiris1 is skipped.
void Tfkredik::MasterShow()
{
    core::Session &s = session();
    objkod = u"0070"_s;
    cmodul = u"M_KREDI_HAREKET"_s;
    readNames();
    d->lookups.bind({core::lookupField(d->header, "FIRMA", "Firma", 150, {u"KODU"_s}, d->account, {u"KODU"_s}, "FIRMA"),
                     core::lookupField(d->header, "PRJKOD", "Proje Adı", 100, {u"PRJNO"_s}, d->project, {u"PRJNO"_s},
                                       "PRJKOD")});
    d->codeWatch = d->header.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        // A Reset may bring another slip, so it reads the names again just as a change of KODU or
        // PRJNO does.
        if (change.kind == Kind::Reset
            || (change.kind == Kind::FieldChanged && change.field
                && (change.field->name().compare(u"KODU"_s, Qt::CaseInsensitive) == 0
                    || change.field->name().compare(u"PRJNO"_s, Qt::CaseInsensitive) == 0)))
            readNames();
    });

    framework::FormatAyarlaDxMem(d->lines, s);
    framework::CxGridListeAyarla(s, &detailLevel(), nullptr, u"L_KKH"_s);

    Tfmastdet2i::MasterShow();

    if (auto *codes = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"YETKIKODU"_s)))
        codes->setCodeLookup(core::YetkiKoduLookupAyarla(s));
    // The account's name beside its code.
    if (QWidget *code = framework::EkranItemBul(*TabGiris1, u"KODU"_s)) {
        const framework::EditorFactory factory(framework::EditorColors::fromSession(s));
        QWidget *name = factory.create(framework::ControlKind::DataLabel, &d->header, u"FIRMA"_s, TabGiris1);
        name->setObjectName(u"lblFIRMA"_s);
        name->setGeometry(code->x() + code->width() + 6, code->y(), 240, code->height());
        name->show();
    }
    PageGiris->setFixedHeight(qMax(220, PageGiris->minimumHeight()));
}

// Points both name queries at the header's current keys. Without a header row, or with a null or
// blank key, the condition is 1=0, so the query is open but empty and no earlier name remains. A
// PRJNO of 0 is not blank and is looked up.
void Tfkredik::readNames()
{
    const bool open = d->header.isActive() && !d->header.isEmpty();
    const auto read = [&](platform::QueryDataset &names, const QString &sql, const QString &key) {
        const QVariant code = open ? d->header.fieldByName(key).value() : QVariant();
        const bool none = code.isNull() || code.toString().trimmed().isEmpty();
        const SqlCondition row = none ? SqlCondition(u"1=0"_s) : SqlCondition::equals(key, code);
        names.setSql(sql + row.where(), row.params());
        if (names.isActive())
            names.refresh();
        else
            names.open();
    };
    read(d->account, u"SELECT * FROM KART"_s, u"KODU"_s);
    read(d->project, u"SELECT PRJNO, PRJKOD FROM TEKPROJE"_s, u"PRJNO"_s);
}

void Tfkredik::bindLineFields()
{
    Dataset &l = d->lines;
    for (const QString &name : {u"TUTAR"_s, u"VTARIH"_s})
        l.fieldByName(name).setOnChange([this](platform::Field &changed) { lineEdited(changed); });
    l.events().onNewRecord = [this](Dataset &lines) {
        if (d->NoChange)
            return;
        const int row = lines.recNo() - 1;
        // A new instalment takes the card as typed.
        d->slip.takeHeader(d->header);
        d->slip.appendLine();
        // appendLine() adds at the end, while the grid may insert in the middle. Inserting at
        // record 2 of a three-line slip gives row 1: the new line lands at index 3 and moves to 1.
        d->slip.lines.move(d->slip.lines.size() - 1, row);
        d->insertedRow = row;
        // Setting VTARIH and TUTAR below would otherwise reach lineEdited() as if the defaults had
        // been typed.
        const QScopedValueRollback quiet(d->NoChange, true);
        const CardSlipLine &line = d->slip.lines.at(row);
        lines.fieldByName(u"REFNO"_s).setValue(line.REFNO);
        lines.fieldByName(u"REFNOM"_s).setValue(d->slip.header.REFNO);
        lines.fieldByName(u"VTARIH"_s).setValue(storedDate(line.VTARIH));
        lines.fieldByName(u"TUTAR"_s).setValue(0);
        lines.fieldByName(u"TUTARTL"_s).setValue(0);
        lines.fieldByName(u"DOVKOD"_s).setValue(line.DOVKOD);
    };
    l.events().afterCancel = [this](Dataset &lines) {
        if (d->NoChange)
            return;
        // After a cancelled insert the grid has lost its row but the slip still holds the
        // instalment, 4 against 3 for example, so the one at insertedRow goes.
        if (d->slip.lines.size() > lines.recordCount() && d->insertedRow >= 0)
            d->slip.lines.removeAt(d->insertedRow);
        d->insertedRow = -1;
        toplamal();
    };
    l.events().afterPost = [this](Dataset &) { d->insertedRow = -1; };
    // Runs before the delete because recNo() still names the row to go; afterDelete then brings
    // the new sums into the header.
    l.events().beforeDelete = [this](Dataset &lines) {
        if (!d->NoChange)
            d->slip.removeLine(lines.recNo() - 1);
    };
    l.events().afterDelete = [this](Dataset &) { toplamal(); };
}

// Takes a typed due date or amount into the current row's instalment. A due date changes no sum
// and ends there; an amount goes through setLineAmount(), whose local amount is written back into
// the row before the totals are taken.
void Tfkredik::lineEdited(platform::Field &field)
{
    if (d->NoChange)
        return;
    const int row = d->lines.recNo() - 1;
    if (row < 0 || row >= d->slip.lines.size())
        return;
    if (field.name().compare(u"VTARIH"_s, Qt::CaseInsensitive) == 0) {
        d->slip.lines[row].VTARIH = field.asDateTime().date();
        return;
    }
    d->slip.setLineAmount(row, field.asFloat());
    {
        const QScopedValueRollback quiet(d->NoChange, true);
        d->lines.fieldByName(u"TUTARTL"_s).setValue(d->slip.lines.at(row).TUTARTL);
    }
    toplamal();
}

// Rebuilds the grid from slip.lines in the same order, which keeps row and index matched. The
// inner block ends the holds on handlers and controls before toplamal() runs.
void Tfkredik::showLines()
{
    platform::MemoryDataset &l = d->lines;
    {
        const QScopedValueRollback quiet(d->NoChange, true);
        const framework::HeldBackHandlers held(l);
        const platform::HeldControls controls(l);
        l.close();
        l.open();
        for (const CardSlipLine &line : std::as_const(d->slip.lines)) {
            l.append();
            l.fieldByName(u"REFNO"_s).setValue(line.REFNO);
            l.fieldByName(u"REFNOM"_s).setValue(d->slip.header.REFNO);
            l.fieldByName(u"VTARIH"_s).setValue(storedDate(line.VTARIH));
            l.fieldByName(u"TUTAR"_s).setValue(line.TUTAR);
            l.fieldByName(u"TUTARTL"_s).setValue(line.TUTARTL);
            l.fieldByName(u"DOVKOD"_s).setValue(line.DOVKOD);
            l.post();
        }
        l.first();
    }
    toplamal();
}

// Sums the instalments in the slip in any case, but copies the sums into the header only while it
// is being edited. A total is written only when it differs, so a header whose sums already agree
// has no field set.
void Tfkredik::toplamal()
{
    d->slip.toplamal();
    Dataset &h = d->header;
    if (!h.isEditing())
        return;
    const QScopedValueRollback quiet(d->NoChange, true);
    for (const auto &[name, value] :
         {std::pair{u"TUTAR"_s, d->slip.header.TUTAR}, std::pair{u"TUTARTL"_s, d->slip.header.TUTARTL}}) {
        platform::Field &field = h.fieldByName(name);
        if (field.asFloat() != value)
            field.setValue(value);
    }
}

void Tfkredik::readSlip(double refno)
{
    d->header.setParams({{SlipNo, refno}});
    if (d->header.isActive())
        d->header.refresh();
    else
        d->header.open();
}

// Loads the slip of the current list row. It does nothing while inserting, and a header being
// edited is not read again, so typed values are kept. With an empty list only the base step runs.
void Tfkredik::loadEntryRecord()
{
    if (lInserting)
        return;
    if (!d->header.isEditing() && qry().isActive() && !qry().isEmpty())
        readSlip(qry().fieldByName(SlipNo).asFloat());
    Tfmastdet2i::loadEntryRecord();
}

// Opens the header's slip and shows its instalments. Without a positive REFNO, or when open()
// returns false, the slip is blanked, so the grid is empty and storedAsShown() answers false.
void Tfkredik::readLines()
{
    const double refno = d->header.isActive() && !d->header.isEmpty() ? d->header.fieldByName(SlipNo).asFloat() : 0;
    if (refno <= 0 || !d->slip.open(refno)) {
        d->slip.header = {};
        d->slip.lines.clear();
    }
    showLines();
    // Called by its qualified name, because this class's own override would read the lines again.
    TfBaseFormDBMD::recordSaved();
}

// Reads the instalments back after a save and shows them as stored. The base step is repeated at
// the end because showLines() has rebuilt the grid since the first call.
void Tfkredik::recordSaved()
{
    TfBaseFormDBMD::recordSaved();
    d->slip.readLines();
    showLines();
    TfBaseFormDBMD::recordSaved();
}

// The slip sets its defaults first; header and grid are then filled from it, the grid with the
// first instalment.
void Tfkredik::headerNewRecord()
{
    d->slip.create();
    {
        const QScopedValueRollback quiet(d->NoChange, true);
        d->slip.showHeader(d->header);
    }
    showLines();
}

// True when the screen matches a stored slip: a loaded header that is not a new record, no unsaved
// change, and a slip number that readLines() did not blank to 0.
bool Tfkredik::storedAsShown() const
{
    return d->header.isActive() && d->header.state() != Dataset::State::Insert && !hasChanges()
        && d->slip.header.REFNO > 0;
}

void Tfkredik::demePlanOlutur1Click()
{
    if (!linesEditable())
        return;
    // A row still being typed is posted first, as showLines() closes and refills the dataset.
    if (d->lines.isEditing())
        d->lines.post();
    d->slip.takeHeader(d->header);
    Tfkredikpln dialog(d->slip, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // appendPlan() adds to the lines already there: one instalment and a plan of three give four
    // rows, with the cursor on the last.
    showLines();
    d->lines.last();
}

// Works from the account code on screen, saved or not; a blank one does nothing. CKP is read from
// the account's KART row and handed to the opener as cCKP.
void Tfkredik::CariKart1Click()
{
    const QString kodu = d->header.isActive() && !d->header.isEmpty() ? d->header.fieldByName(u"KODU"_s).asString().trimmed()
                                                                       : QString();
    if (kodu.isEmpty())
        return;
    core::Session &s = session();
    const QString kind = core::DegerAl(s, u"KART"_s, u"CKP"_s, SqlCondition::equals(u"KODU"_s, kodu)).trimmed();
    const core::OpenerCall call{.session = s,
                                .lsorgu = false,
                                .lyeni = false,
                                .csorgu = SqlCondition::equals(u"KODU"_s, kodu),
                                .cActivePage = u"1"_s,
                                .sender = this,
                                .extras = {{u"cCKP"_s, kind}}};
    s.registry().part<core::FormOpeners>().open(u"carikart2Ac"_s, call);
}

// Fills three queries kept for printing, so the entry page's datasets are left alone. If the
// screen is not a stored slip, number 0 is asked for. The request points at these queries, so it
// is usable only while this form lives, and the next call refills them.
framework::PrintListRequest Tfkredik::printData()
{
    const double refno = storedAsShown() ? d->slip.header.REFNO : 0;
    reopen(d->printHeader, u"SELECT * FROM KKM WHERE REFNO = :REFNO"_s, {{SlipNo, refno}});
    reopen(d->printLines, u"SELECT * FROM KKH WHERE REFNOM = :REFNOM ORDER BY VTARIH, REFNO"_s, {{u"REFNOM"_s, refno}});
    const QString kodu = d->printHeader.isEmpty() ? QString() : d->printHeader.fieldByName(u"KODU"_s).asString().trimmed();
    const SqlCondition account = SqlCondition::equals(u"KODU"_s, kodu);
    reopen(d->printAccount, u"SELECT * FROM KART"_s + account.where(), account.params());
    framework::PrintListRequest request;
    request.FRkodu = u"F_KREDIK1"_s;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &d->printLines;
    request.FDSetMaster = &d->printHeader;
    request.FLocateDataSetName = &d->printAccount;
    request.FLocateDataSetKeyField = u"KODU"_s;
    request.FLocateDataSetKeyValue = kodu;
    request.datasets = {{u"KKM"_s, &d->printHeader}, {u"KKH"_s, &d->printLines}, {u"KART"_s, &d->printAccount}};
    request.FSenderForm = this;
    return request;
}

// Printing needs a stored slip; FormDizayn1Click() has no such check, so it can be used without
// one.
void Tfkredik::FormBas1Click()
{
    if (!storedAsShown()) {
        core::UyariGoster(u"Önce kaydetmelisiniz"_s);
        return;
    }
    printing::FormBasim(session(), formPrint(printData()));
}

void Tfkredik::FormDizayn1Click()
{
    framework::RaporListesiAc(session(), printData());
}

// Reads cKodu, then refuses arguments left unread, before the right is checked. A new slip needs
// Create, an existing one Open; without it the user is told and the result is null. The caller's
// condition is joined with the authorisation-code filter, so it cannot widen the list.
Tfkredik *kredikAc(const core::OpenerCall &call)
{
    core::Session &s = call.session;
    core::OpenerArguments arguments(call);
    const QString kodu = arguments.text(u"cKodu"_s);
    arguments.refuseUnread();
    if (!core::documentAllowed(s, u"M_KREDI_HAREKET"_s,
                               call.lyeni ? core::DocumentAccess::Create : core::DocumentAccess::Open, core::Notify::Show))
        return nullptr;
    const SqlCondition condition = call.csorgu && core::YetkiKoduFiltre(s, QString());
    return framework::openCard<Tfkredik>(s, u"KKM"_s, u"Kredi Kartı Slip Girişi"_s, call.lsorgu, call.lyeni, condition,
                                         [&](Tfkredik &f) {
                                             f.cActivePage = call.cActivePage;
                                             f.FcKodu = kodu;
                                         });
}

void registerCardSlipForm(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"kredikAc"_s,
                                                      [](const core::OpenerCall &call) { kredikAc(call); });
}

} // namespace vexa::treasury
