/*
 * Runs the journal voucher form by keeping three holders of one voucher in step: the
 * JournalVoucher object, the header dataset mhfism and the in-memory line dataset mhfish. A typed
 * line value passes from a field handler into the voucher, whose resulting line and totals are
 * then written back into the datasets. Index i of voucher.lines stands for record i + 1 of mhfish,
 * so inserts and deletes have to reach both. The showing flag separates the form's own writes from
 * the user's. Bulk changes post the open line first and finish with showLines.
 */
#include "ledger/vouchers/tfmhfisgririsi.h"

#include "core/dictionary/fielddictionary.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/documentrights.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/menuitems.h"
#include "framework/forms/modellines.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuprequest.h"
#include "framework/progress/progresswindow.h"
#include "ledger/reports/tfmhentegrefisler.h"
#include "ledger/reports/tfmhmuavindefteri_sorgu.h"
#include "ledger/vouchers/journalvoucher.h"
#include "ledger/vouchers/tfmhfaturagiris.h"
#include "ledger/vouchers/tfmhfisturusecimi.h"
#include "ledger/vouchers/vouchercopy.h"
#include "ledger/vouchers/voucherprint.h"
#include "ledger/vouchers/workbookimport.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "printing/engine/documentprint.h"
#include "printing/engine/formbasim.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

using platform::Dataset;

namespace {

const QString VoucherNo = u"FISNO"_s;

/// The lines' fields whose change the voucher's rules answer.
const std::pair<QString, LineField> RuleFields[]
    = {{u"HESAPKODU"_s, LineField::HESAPKODU}, {u"MASMERKOD"_s, LineField::MASMERKOD}, {u"DOVKOD"_s, LineField::DOVKOD},
       {u"DOVKUR"_s, LineField::DOVKUR},       {u"BORC"_s, LineField::BORC},           {u"ALACAK"_s, LineField::ALACAK},
       {u"BORCTL"_s, LineField::BORCTL},       {u"ALACAKTL"_s, LineField::ALACAKTL}};

/// The lines' text fields the voucher takes as typed.
const std::pair<QString, QString VoucherLine::*> TextFields[] = {{u"HESAPKODU"_s, &VoucherLine::HESAPKODU},
                                                                 {u"MASMERKOD"_s, &VoucherLine::MASMERKOD},
                                                                 {u"ACIKLAMA"_s, &VoucherLine::ACIKLAMA},
                                                                 {u"DOVKOD"_s, &VoucherLine::DOVKOD},
                                                                 {u"KNO"_s, &VoucherLine::KNO},
                                                                 {u"BELGENO"_s, &VoucherLine::BELGENO},
                                                                 {u"BELGETURU"_s, &VoucherLine::BELGETURU},
                                                                 {u"BELGETURUACIK"_s, &VoucherLine::BELGETURUACIK},
                                                                 {u"ODEMETURU"_s, &VoucherLine::ODEMETURU}};

// rowLine, writeLine and bindLineFields all loop over this table and the one above, so an entry
// added here is read, written and watched together. SATIRNO, BA and the two dates stay out because
// they need a conversion between field and member.
const std::pair<QString, double VoucherLine::*> NumberFields[] = {
    {u"REFNO"_s, &VoucherLine::REFNO},   {u"DOVKUR"_s, &VoucherLine::DOVKUR}, {u"BORC"_s, &VoucherLine::BORC},
    {u"ALACAK"_s, &VoucherLine::ALACAK}, {u"BORCTL"_s, &VoucherLine::BORCTL}, {u"ALACAKTL"_s, &VoucherLine::ALACAKTL},
    {u"MIKTAR"_s, &VoucherLine::MIKTAR}};

/// Line `recNo` of `lines` as the voucher holds a line.
VoucherLine rowLine(const Dataset &lines, int recNo)
{
    // Reads by record number, so the dataset's current record does not have to move.
    const auto value = [&](const QString &name) { return lines.valueAt(recNo, lines.fieldByName(name).index()); };
    VoucherLine line;
    for (const auto &[name, member] : TextFields)
        line.*member = value(name).toString();
    for (const auto &[name, member] : NumberFields)
        line.*member = value(name).toDouble();
    line.SATIRNO = value(u"SATIRNO"_s).toInt();
    // The side is text in the dataset and an int in the line; text that is no number becomes 0.
    line.BA = value(u"BA"_s).toString().toInt();
    line.TARIH = value(u"TARIH"_s).toDateTime().date();
    line.BELGETARIH = value(u"BELGETARIH"_s).toDateTime().date();
    return line;
}

/// Writes `line` into the record `lines` edits.
void writeLine(Dataset &lines, const VoucherLine &line, double fisNo)
{
    for (const auto &[name, member] : TextFields)
        lines.fieldByName(name).setValue(line.*member);
    for (const auto &[name, member] : NumberFields)
        lines.fieldByName(name).setValue(line.*member);
    // The key comes from the caller, because rowLine does not read it into a line.
    lines.fieldByName(u"FISNO"_s).setValue(fisNo);
    lines.fieldByName(u"SATIRNO"_s).setValue(line.SATIRNO);
    lines.fieldByName(u"BA"_s).setValue(QString::number(line.BA));
    lines.fieldByName(u"TARIH"_s).setValue(storedDate(line.TARIH));
    lines.fieldByName(u"BELGETARIH"_s).setValue(storedDate(line.BELGETARIH));
}

/// writeLine for the voucher `key`, as the line helpers take it.
auto lineWriter(double key)
{
    // The key is captured by value, so a writer keeps the number it was made with. showLine and
    // showLines make a new one on each call to get the header's present number.
    return [key](Dataset &lines, const VoucherLine &line) { writeLine(lines, line, key); };
}

/// The lines' columns with a lookup of their own.
const QString LookupColumns[] = {u"HESAPKODU"_s, u"DOVKOD"_s, u"MASMERKOD"_s, u"BELGETURU"_s, u"ODEMETURU"_s, u"KNO"_s};

} // namespace

struct TfmhFisGririsi::Private
{
    explicit Private(core::Session &session)
        : mhfism(session.DBConn)
        , voucher(session, JournalVoucher::RecordLock::Editor)
        , print(session)
    {
    }

    platform::QueryDataset mhfism;
    // Posting a line changes this set in memory; storing is done by the voucher, which is the
    // editor's writer.
    platform::MemoryDataset mhfish;
    JournalVoucher voucher;
    VoucherPrint print;
    /// While the form writes the voucher into the datasets, their handlers
    /// hand nothing to the voucher.
    bool showing = false;
    /// The voucher's line of the lines' record being inserted or deleted.
    int insertedRow = -1;
    int deletedRow = -1;
};

// The order matters: the line fields must exist before handlers can be bound to them, and the
// binding comes before setDetail.
TfmhFisGririsi::TfmhFisGririsi(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fmhFisGririsi"_s);
    setWindowTitle(u"Muhasebe Fişleri"_s);
    // The table holds the one voucher the entry page shows; until one is
    // shown, none.
    d->mhfism.setSql(u"SELECT * FROM MHFISM WHERE FISNO = :FISNO"_s, {{VoucherNo, 0}});
    d->mhfism.events().onNewRecord = [this](Dataset &) { mhfismNewRecord(); };
    setMaster(d->mhfism, u"mhfism"_s, u"dbo.MHFISM"_s);

    core::AlanlariOlusturConn(session, u"MHFISH"_s, d->mhfish, session.DBConn);
    // A line must be postable in memory without these keys; writeLine fills FISNO from the
    // voucher's header.
    for (const QString &key : {u"REFNO"_s, u"FISNO"_s})
        d->mhfish.fieldByName(key).setRequired(false);
    // The voucher's line handlers go before the base's guard of the lines.
    bindLineFields();
    setDetail(d->mhfish, u"mhfish"_s);

    // The voucher checks, writes and deletes its header and its lines.
    editor().setWriter(&d->voucher);

    FaturaGirisi1 = framework::addMenuItem(*this, *PpMenuMD, u"Fatura Girişi"_s, u"FaturaGirisi1"_s, QKeySequence(),
                                           &TfmhFisGririsi::FaturaGirisi1Click);
    // Connected straight: the copy runs outside the control event.
    KopyasiniOlustur1 = framework::addMenuItem(*this, *PpMenuMD, u"Kopyasını Oluştur"_s, u"KopyasiniOlustur1"_s,
                                               QKeySequence(Qt::Key_F3), {});
    // The menu item was added with an empty handler, so this connection is what runs the copy.
    // Passing the handler there as well would run it twice.
    connect(KopyasiniOlustur1, &QAction::triggered, this, [this] { KopyasiniOlustur1Click(); });
    FisBasimi1 = framework::addMenuItem(*this, *PpMenuMD, u"Fiş Basımı"_s, u"FisBasimi1"_s, QKeySequence(Qt::Key_F4),
                                        &TfmhFisGririsi::FisBasimi1Click);
    HesapEkstre1 = framework::addMenuItem(*this, *PpMenuMD, u"Hesap Ekstre  "_s, u"HesapEkstre1"_s,
                                          QKeySequence(Qt::Key_F8), &TfmhFisGririsi::HesapEkstre1Click);
    ExceldenFisAktarimi1
        = framework::addMenuItem(*this, *PpMenuMD, u"Excel'den Fiş Aktarımı"_s, u"ExceldenFisAktarimi1"_s,
                                 QKeySequence(), &TfmhFisGririsi::ExceldenFisAktarimi1Click);
    FisDizayni1 = framework::addMenuItem(*this, *PpMenuMD, u"Fiş Dizaynı"_s, u"FisDizayni1"_s,
                                         QKeySequence(Qt::SHIFT | Qt::Key_F4), &TfmhFisGririsi::FisDizayni1Click);
    IlgiliCariFisler1 = framework::addMenuItem(*this, *PpMenuMD, u"İlgili Cari Fişler"_s, u"IlgiliCariFisler1"_s,
                                               QKeySequence(), &TfmhFisGririsi::IlgiliCariFisler1Click);
}

TfmhFisGririsi::~TfmhFisGririsi()
{
    // The member d, which owns both datasets, is destroyed after this body and before the base
    // class, so the pages that show the datasets have to go first.
    destroyPages();
}

platform::QueryDataset &TfmhFisGririsi::mhfism() const
{
    return d->mhfism;
}

platform::MemoryDataset &TfmhFisGririsi::mhfish() const
{
    return d->mhfish;
}

JournalVoucher &TfmhFisGririsi::voucher() const
{
    return d->voucher;
}

QString TfmhFisGririsi::cFisTuru() const
{
    return d->voucher.header.FISTURU;
}

VoucherPrint &TfmhFisGririsi::printData() const
{
    return d->print;
}

// The screen number, the right, the number formats and the line grid's layout are set before the
// base shows the form.
void TfmhFisGririsi::MasterShow()
{
    core::Session &s = session();
    objkod = u"1252"_s;
    cmodul = u"M_MUH_FIS"_s;
    framework::FormatAyarlaDxMem(d->mhfish, s);
    layOutDetailGrid(u"L_MHFISH"_s, LookupColumns);

    Tfmastdet2i::MasterShow();

    // Raises a low header page to 180 but keeps a larger minimum: a minimum of 150 gives 180, one
    // of 240 stays 240.
    PageGiris->setFixedHeight(qMax(180, PageGiris->minimumHeight()));
    showTypeItems();
}

// Each name in RuleFields also stands in TextFields or NumberFields, so looping over those two
// binds the rule fields as well. A rule field missing from both would never reach lineEdited.
void TfmhFisGririsi::bindLineFields()
{
    Dataset &l = d->mhfish;
    for (const auto &[name, member] : TextFields)
        l.fieldByName(name).setOnChange([this](platform::Field &f) { lineEdited(f); });
    for (const auto &[name, member] : NumberFields)
        l.fieldByName(name).setOnChange([this](platform::Field &f) { lineEdited(f); });
    // This date is in neither table, so it needs its own binding here and its own branch in
    // lineEdited.
    l.fieldByName(u"BELGETARIH"_s).setOnChange([this](platform::Field &f) { lineEdited(f); });

    l.events().onNewRecord = [this](Dataset &lines) {
        if (d->showing)
            return;
        // The new record's line, with the new line's defaults, at its place.
        const int row = lines.recNo() - 1;
        d->voucher.appendLine();
        d->voucher.lines.move(d->voucher.lines.size() - 1, row);
        d->insertedRow = row;
        showLine(row);
    };
    l.events().afterCancel = [this](Dataset &lines) {
        if (d->showing)
            return;
        // After a cancel the row holds its earlier values again, which rowLine can read back for
        // the voucher. insertedRow names the line that a cancelled insert had added.
        framework::takeCancelledLine(lines, d->voucher.lines, d->insertedRow, rowLine);
        showTotals();
    };
    // Once posted, the line is an existing one, and a later cancel must not take it for a new one.
    l.events().afterPost = [this](Dataset &) { d->insertedRow = -1; };
    // The position is noted before the delete, because afterwards the current record is a
    // different one.
    l.events().beforeDelete = [this](Dataset &lines) { d->deletedRow = lines.recNo() - 1; };
    l.events().afterDelete = [this](Dataset &) {
        // Without a noted position, or with one the voucher does not have, its lines stay as they
        // are.
        if (d->deletedRow >= 0 && d->deletedRow < d->voucher.lines.size())
            d->voucher.removeLine(d->deletedRow);
        d->deletedRow = -1;
        showTotals();
    };
}

// The whole line is written back after an edit, not just the typed field, because a rule may have
// changed other fields of it, and the totals follow. A negative row means there is nothing to
// show.
void TfmhFisGririsi::lineEdited(platform::Field &field)
{
    // Handles the typed fields that are in neither RuleFields nor TextFields and need a conversion
    // of their own.
    const auto others = [](VoucherLine &line, const QString &name, const platform::Field &typed) {
        if (name == u"BELGETARIH")
            line.BELGETARIH = typed.asDateTime().date();
        else if (name == u"MIKTAR")
            line.MIKTAR = typed.asFloat();
    };
    const int row = framework::takeEditedLine(d->voucher, d->mhfish, d->showing, field, RuleFields, TextFields, others);
    if (row < 0)
        return;
    showLine(row);
    showTotals();
}

void TfmhFisGririsi::showLine(int row)
{
    framework::showEditedLine(d->mhfish, d->showing, d->voucher.lines, row, lineWriter(d->voucher.header.FISNO));
}

// Refills the whole line dataset, for use when lines were added, removed or reordered. The menu
// items are renewed too, since the voucher's type may have changed along with its lines.
void TfmhFisGririsi::showLines()
{
    framework::refillLines(d->mhfish, d->showing, d->voucher.lines, lineWriter(d->voucher.header.FISNO));
    showTotals();
    showTypeItems();
}

void TfmhFisGririsi::showTotals()
{
    JournalVoucher &v = d->voucher;
    // The totals are computed even when the header is not being edited, so the voucher's own
    // header is current; only the writing into the dataset is skipped then.
    v.computeTotals();
    Dataset &h = d->mhfism;
    if (!h.isEditing())
        return;
    // Set only when they change: a voucher shown as read holds no change.
    const QScopedValueRollback showing(d->showing, true);
    for (const auto &[name, value] :
         {std::pair{u"TBORCTL"_s, v.header.TBORCTL}, std::pair{u"TALACAKTL"_s, v.header.TALACAKTL},
          std::pair{u"TBORCTLBAKIYE"_s, v.header.TBORCTLBAKIYE},
          std::pair{u"TALACAKTLBAKIYE"_s, v.header.TALACAKTLBAKIYE}}) {
        platform::Field &field = h.fieldByName(name);
        if (field.asFloat() != value)
            field.setValue(value);
    }
}

// Visibility is also a rule here: the click handlers of these two items return at once while their
// item is hidden. A journal voucher offers both items.
void TfmhFisGririsi::showTypeItems()
{
    const QString &type = d->voucher.header.FISTURU;
    FaturaGirisi1->setVisible(type == voucherType::CashReceipt || type == voucherType::CashPayment
                              || type == voucherType::Journal);
    ExceldenFisAktarimi1->setVisible(!d->voucher.isCashVoucher());
}

void TfmhFisGririsi::loadEntryRecord()
{
    // A new record has no stored row to read; mhfismNewRecord has already set it up.
    if (lInserting)
        return;
    // The header is read first, because readLines takes the voucher's number from it.
    readListedDocument(d->mhfism, VoucherNo);
    // The base takes the lock, then reads the lines.
    Tfmastdet2i::loadEntryRecord();
}

void TfmhFisGririsi::readLines()
{
    const double fisNo = d->mhfism.isActive() && !d->mhfism.isEmpty() ? d->mhfism.fieldByName(VoucherNo).asFloat() : 0;
    // No header row gives number 0, and open is then not called. In that case, and when open
    // fails, the voucher is emptied so that the lines of the one shown before do not stay on
    // screen.
    if (fisNo <= 0 || !d->voucher.open(fisNo)) {
        d->voucher.header = {};
        d->voucher.lines.clear();
    }
    // The qualified base call below passes over this class's own recordSaved, which would fill the
    // lines a second time.
    showLines();
    // The lines as the voucher has them: no change to ask about.
    TfBaseFormDBMD::recordSaved();
}

void TfmhFisGririsi::recordSaved()
{
    TfBaseFormDBMD::recordSaved();
    // The lines as stored: their order, numbers, sides and keys.
    showLines();
    // The refill can count as a change, so the record is marked saved once more. Otherwise
    // storedAsShown would turn down printing and copying straight after a save.
    TfBaseFormDBMD::recordSaved();
}

void TfmhFisGririsi::mhfismNewRecord()
{
    // The opener's type is used up by the exchange, so the next new voucher in the same form asks
    // the chooser.
    const QString type
        = !cYeniFisTuru.isEmpty() ? std::exchange(cYeniFisTuru, QString()) : mhFisTuruSecimiAc(session(), this);
    // Throwing ends the insert before create is reached, so no voucher without a type comes into
    // being.
    if (type.isEmpty())
        throw platform::Abort();
    d->voucher.create(type);
    {
        // The flag covers just the header's writing; showLines hands the flag to its helpers
        // itself.
        const QScopedValueRollback showing(d->showing, true);
        d->voucher.showHeader(d->mhfism);
    }
    showLines();
}

// Copying and printing work from the stored voucher by its number, so an unsaved edit would be
// missing from the result. A new record, a pending change or a number of 0 therefore gives false.
bool TfmhFisGririsi::storedAsShown() const
{
    return d->mhfism.isActive() && d->mhfism.state() != Dataset::State::Insert && !hasChanges()
        && d->voucher.header.FISNO > 0;
}

void TfmhFisGririsi::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    Dataset &l = d->mhfish;
    const int row = l.recNo() - 1;
    // Guards the index into voucher.lines: an empty grid or a row the voucher does not have opens
    // no lookup.
    if (!linesEditable() || row < 0 || row >= d->voucher.lines.size())
        return;
    // lineLookup compares with upper-case names, hence the conversion.
    std::optional<framework::LookupRequest> request = lineLookup(d->voucher, row, fieldName.toUpper());
    if (!request)
        return;
    // The cell's present text becomes the search text, so the list starts from what was already
    // typed.
    request->searchText = l.fieldByName(fieldName).asString();
    const framework::LookupResult chosen = framework::ListedenSec(session(), *request);
    if (!chosen || chosen->isEmpty())
        return;
    // Typed into the line, so the line's rules answer the choice.
    if (!l.isEditing())
        l.edit();
    l.fieldByName(fieldName).setValue(chosen->first());
}

void TfmhFisGririsi::FaturaGirisi1Click()
{
    if (!FaturaGirisi1->isVisible() || !linesEditable())
        return;
    // The open line is posted before another form changes the voucher's lines. This also resets
    // insertedRow through afterPost, so a stale index cannot point at a different line after the
    // refill.
    if (d->mhfish.isEditing())
        d->mhfish.post();
    // Returns when the modal form closes; the refill that follows runs whether or not it was
    // confirmed.
    mhFaturaGirisiAc(*this);
    showLines();
}

TfmhFisGririsi *TfmhFisGririsi::KopyasiniOlustur1Click()
{
    if (!storedAsShown()) {
        core::UyariGoster(u"Önce kaydetmelisiniz"_s);
        return nullptr;
    }
    if (core::MesajGoster(u"Fiş kopyasını oluşturmak istediğinize emin misiniz?"_s, u"Dikkat"_s,
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return nullptr;
    // A number of 0 or less means that no copy was made, and no form is opened.
    const double copied = session().registry().part<VoucherCopy>().copy(session(), d->voucher.header.FISNO);
    if (copied <= 0)
        return nullptr;
    // A copy numbered 58 is opened with the condition FISNO = 58, so the new form lists that
    // voucher alone while this form stays on the original.
    return mhFisGirisiAc({.session = session(),
                          .csorgu = platform::SqlCondition::equals(VoucherNo, copied),
                          .cActivePage = u"1"_s,
                          .sender = this});
}

void TfmhFisGririsi::FisBasimi1Click()
{
    if (!storedAsShown()) {
        core::UyariGoster(u"Önce kaydetmelisiniz"_s);
        return;
    }
    // Read again for each print, so the print datasets hold this voucher and not one read earlier.
    d->print.read(d->voucher.header.FISNO);
    printing::FormBasim(session(), printing::documentPrint(voucherDocument(d->print, this), QString()));
}

void TfmhFisGririsi::HesapEkstre1Click()
{
    if (d->mhfish.isEmpty())
        return;
    // The code is trimmed first, so an account of blanks counts as none.
    if (const QString account = d->mhfish.fieldByName(u"HESAPKODU"_s).asString().trimmed(); !account.isEmpty())
        mhMuavinDefteri_SorguAc(session(), {.cHesapKodu = account});
}

void TfmhFisGririsi::FisDizayni1Click()
{
    // The design list opens in either case; an unsaved voucher just skips the reading.
    if (storedAsShown())
        d->print.read(d->voucher.header.FISNO);
    framework::RaporListesiAc(session(), voucherDocument(d->print, this));
}

// The records a stored voucher was posted from stay its own while the
// user edits its lines.
void TfmhFisGririsi::IlgiliCariFisler1Click()
{
    if (d->mhfism.isActive() && d->mhfism.state() != Dataset::State::Insert && d->voucher.header.FISNO > 0)
        mhEntegreFislerAc(session(), d->voucher.header.KAYNAK, d->voucher.header.FISNO);
}

void TfmhFisGririsi::ExceldenFisAktarimi1Click()
{
    if (!ExceldenFisAktarimi1->isVisible() || !linesEditable())
        return;
    const QString path = framework::dialogService().chooseExcelFile(
        u" - Aktarılacak Excel dosyasında ilk satırda başlık olmalıdır.\r   Aktarım 2. satırdan başlar.\r"
        " - 1.Sutunda Hesapkodu, 2.Sutunda Borç, 3. Sutunda Alacak olmalıdır."_s);
    if (path.isEmpty())
        return;
    if (d->mhfish.isEditing())
        d->mhfish.post();
    // Only the line fields hand their changes to the voucher as they are typed, so the header's
    // values are taken over here, before the import works on the voucher.
    d->voucher.takeHeader(d->mhfism);
    {
        // The block closes the progress window before the lines are shown again.
        framework::ProgressWindow progress(this, u"Excel'den Fiş Aktarımı"_s);
        progress.show();
        importVoucherWorkbook(session(), d->voucher, path, &progress);
    }
    showLines();
}

// The names answered here are the six of LookupColumns. A column added there needs a branch here
// too, otherwise its button does nothing.
std::optional<framework::LookupRequest> lineLookup(const JournalVoucher &voucher, int row, const QString &fieldName)
{
    framework::LookupRequest r;
    const auto code = [&](const QString &table, const QString &key, const QString &filter = {}) {
        r.table = table;
        r.keyField = key;
        r.order = key;
        r.filter = filter;
    };
    if (fieldName == u"HESAPKODU") {
        code(u"MHHESAPPLAN"_s, u"HESAPKODU"_s);
        // For a cash voucher, row 0 gives "0" and row 3 gives "1"; for a journal voucher both give
        // "2".
        r.listCode = !voucher.isCashVoucher() ? u"2"_s : row == 0 ? u"0"_s : u"1"_s;
    } else if (fieldName == u"DOVKOD") {
        code(u"DOVIZ"_s, u"DOVKOD"_s);
    } else if (fieldName == u"MASMERKOD") {
        code(u"MHMASRAF"_s, u"MASMERKOD"_s);
    } else if (fieldName == u"BELGETURU" || fieldName == u"ODEMETURU") {
        // Both columns share one table, with the column's name selecting its part: ODEMETURU gives
        // falan='ODEMETURU'. The name put into the condition is one of the two just compared, not
        // typed text.
        code(u"OKOD"_s, u"OKOD"_s, u"falan='%1'"_s.arg(fieldName));
    } else if (fieldName == u"KNO") {
        code(u"KULLAN"_s, u"KNO"_s, u"AKTIF='E'"_s);
    } else {
        return std::nullopt;
    }
    return r;
}

framework::PrintListRequest voucherDocument(VoucherPrint &print, QWidget *sender)
{
    framework::PrintListRequest request;
    request.FRkodu = u"F_MHFISM"_s;
    request.FcSecDiz = u"F"_s;
    // The request holds plain pointers into print, which must outlive whatever uses the request.
    request.FDSetDetail = &print.qmhfish;
    request.FDSetMaster = &print.qmhfism;
    request.datasets = {{u"MHFISM"_s, &print.qmhfism}, {u"MHFISH"_s, &print.qmhfish}};
    request.FSenderForm = sender;
    return request;
}

TfmhFisGririsi *mhFisGirisiAc(const core::OpenerCall &call)
{
    core::Session &s = call.session;
    core::OpenerArguments arguments(call);
    QString type = arguments.text(u"cFisTuru"_s);
    // Has to follow the reading of each known argument; a new one must be read above this call or
    // it would be refused.
    arguments.refuseUnread();
    // The right is checked before the chooser, so a user without it is not asked for a type first.
    if (!core::documentAllowed(s, u"M_MUH_FIS"_s,
                               call.lyeni ? core::DocumentAccess::Create : core::DocumentAccess::Open,
                               core::Notify::Show))
        return nullptr;
    // A new voucher's type is asked before any form opens: none, no form.
    if (call.lyeni && type.isEmpty()) {
        type = mhFisTuruSecimiAc(s, framework::formOf(call.sender));
        if (type.isEmpty())
            return nullptr;
    }
    // The type is passed on in cYeniFisTuru, which mhfismNewRecord uses up, so the chooser does
    // not appear a second time.
    return framework::openCard<TfmhFisGririsi>(s, u"MHFISM"_s, u"Muhasebe Fişleri"_s, call.lsorgu, call.lyeni,
                                               call.csorgu, [&](TfmhFisGririsi &f) {
                                                   f.cActivePage = call.cActivePage;
                                                   f.FSenderForm = call.sender;
                                                   f.cYeniFisTuru = type;
                                               });
}

void registerVoucherForms(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"mhFisGirisiAc"_s, [](const core::OpenerCall &call) { mhFisGirisiAc(call); });
    // What writes a voucher without the form (the copier) asks its right.
    registry.part<core::DocumentRights>().registerTable(
        {u"MHFISM"_s, u"mhFisGirisiAc"_s, [](const core::DocumentKindName &) { return u"M_MUH_FIS"_s; }});
    openers.registerOpener(u"mhFisTuruSecimiAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments a(call);
        // The answer is fetched and checked before the dialog opens. It is later called with an
        // empty text if nothing was chosen, and a call without an answer just shows the chooser.
        const auto answer = a.checked(a.value<VoucherTypeAnswer>(u"cTur"_s));
        const QString chosen = mhFisTuruSecimiAc(call.session, framework::formOf(call.sender));
        if (answer)
            answer(chosen);
    });
}

} // namespace vexa::ledger
