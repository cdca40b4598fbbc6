/*
 * Enters bank vouchers: a header from BANKAHARM and lines in a memory dataset, which BankVoucher
 * loads and, as the editor's writer, saves. Showing a stored voucher reads the header by its
 * number, lets the base enter the edit and then reads the lines; cancelling reads the lines again.
 * A new record asks for the voucher's kind first and then passes it to BankVoucher. The menu
 * commands print the voucher or open a form for the current line through the openers' names.
 */
#include "treasury/bank/tfbankaharaketfisi.h"

#include "core/dictionary/valuelookup.h"
#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/lookupfields.h"
#include "framework/forms/menuitems.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "printing/engine/formbasim.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/bank/bankvoucher.h"
#include "treasury/cheques/tfportfoliovoucher.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString VoucherKey = u"BFISNO"_s;
const QString Design = u"F_BANKAHARTOPLU"_s;

/// A code column of the lines: the lookup of its "..." button and the
/// check of a typed code (not for BKODU and DOVKOD, which the line's checks
/// take).
struct CodeColumn
{
    // The column of the lines; table and key say where its codes are defined.
    const char *field;
    const char *table;
    const char *key;
    // Narrows the lookup's list only. The check of a typed code uses falan instead, so OZELKOD
    // states its condition in both places and they have to be changed together.
    const char *lookupFilter;
    /// The code check's condition: FALAN = this, when given.
    const char *falan;
    // When false, bindCodeColumns leaves the column's change handler as it is.
    bool checked;
};
constexpr CodeColumn CodeColumns[] = {
    {"KODU", "KART", "KODU", "CKP='K'", nullptr, false},
    {"DOVKOD", "DOVIZ", "DOVKOD", "", nullptr, false},
    {"KASAKOD", "KASAM", "KASAKOD", "", nullptr, true},
    {"BKODU", "BANKA", "BKODU", "", nullptr, false},
    {"PRJNO", "TEKPROJE", "PRJNO", "", nullptr, true},
    {"MASKOD", "KASAMASRAF", "MASKOD", "", nullptr, true},
    {"MUHKODU", "MHHESAPPLAN", "HESAPKODU", "", nullptr, true},
    {"MASMERKOD", "MHMASRAF", "MASMERKOD", "", nullptr, true},
    {"OZELKOD", "OKOD", "OKOD", "falan='CARIHAR'", "CARIHAR", true},
};

const CodeColumn *codeColumn(const QString &field)
{
    // Column names are compared without regard to case. A column that is not in the table has no
    // lookup and gives nullptr.
    for (const CodeColumn &c : CodeColumns)
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

/// The codes of the bank voucher's kinds, whose captions the kind chooser
/// holds.
const QStringList VoucherKinds{u"80"_s, u"81"_s, u"82"_s, u"83"_s, u"84"_s, u"85"_s};

using KindAnswer = std::function<void(const QString &)>;

} // namespace

// Holds the datasets and the objects that work on them. Members are destroyed in reverse order, so
// voucher and kindName, declared last, go before the datasets they refer to; keep that order when
// adding members.
struct Tfbanka_haraketfisi::Private
{
    explicit Private(core::Session &session)
        : bankaharm(session.DBConn)
        , stkfistip(session.DBConn)
        , kart(session.DBConn)
    {
    }

    platform::QueryDataset bankaharm;
    // A memory dataset without a query of its own: voucher->load() fills it, and edits stay in
    // memory until the voucher is saved.
    platform::MemoryDataset bankah;
    platform::QueryDataset stkfistip;
    platform::QueryDataset kart;
    framework::LookupFields kindName;
    std::unique_ptr<BankVoucher> voucher;
};

Tfbanka_haraketfisi::Tfbanka_haraketfisi(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fbanka_haraketfisi"_s);
    setWindowTitle(u"Banka Hareket Fişi"_s);
    // The table holds the one voucher the entry page shows; its result has
    // a column for the kind's name, which the name's lookup field fills.
    d->bankaharm.setSql(u"SELECT BANKAHARM.*, CAST(NULL AS VARCHAR(50)) AS FISADI FROM BANKAHARM "
                        "WHERE BFISNO = :BFISNO"_s,
                        {{VoucherKey, 0}});
    // The handler runs for each new header and can stop it, as bankaharmNewRecord throws Abort
    // when no kind is chosen.
    d->bankaharm.events().onNewRecord = [this](Dataset &) { bankaharmNewRecord(); };
    setMaster(d->bankaharm, u"bankaharm"_s, u"dbo.BANKAHARM"_s);

    d->stkfistip.setSql(u"SELECT * FROM STKFISTIP"_s);
    d->kart.setSql(u"SELECT * FROM KART"_s);
    // Fills FISADI from the row of STKFISTIP whose FISNO equals the voucher's FISTURU: for a
    // voucher of kind "80" it shows the FISKOD of row "80". The size matches the VARCHAR(50) of
    // the query.
    core::LookupField fisadi;
    fisadi.dataset = &d->bankaharm;
    fisadi.name = u"FISADI"_s;
    fisadi.size = 50;
    fisadi.label = u"FisTuru"_s;
    fisadi.keyFields = {u"FISTURU"_s};
    fisadi.lookupDataset = &d->stkfistip;
    fisadi.lookupKeyFields = {u"FISNO"_s};
    fisadi.resultField = u"FISKOD"_s;
    d->kindName.bind({fisadi});

    // The voucher's line handlers go before the base's guard of the lines.
    d->voucher = std::make_unique<BankVoucher>(session, d->bankaharm, d->bankah);
    // Has to run after BankVoucher is built, because it takes the change handlers the fields have
    // at this moment and calls them after its own check. Run earlier, it would miss the voucher's
    // handlers.
    bindCodeColumns();
    setDetail(d->bankah, u"bankah"_s);
    // The editor gets a plain pointer; the voucher stays owned by d.
    editor().setWriter(d->voucher.get());

    FisBasimi1 = framework::addMenuItem(*this, *PpMenuMD, u"Fiş Basımı"_s, u"FisBasimi1"_s, QKeySequence(Qt::Key_F4),
                                        &Tfbanka_haraketfisi::FisBasimi1Click);
    CariKart1 = framework::addMenuItem(*this, *PpMenuMD, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                       &Tfbanka_haraketfisi::CariKart1Click);
    CariEkstre1 = framework::addMenuItem(*this, *PpMenuMD, u"Cari Ekstre"_s, u"CariEkstre1"_s,
                                         QKeySequence(Qt::ALT | Qt::Key_F5), &Tfbanka_haraketfisi::CariEkstre1Click);
    BankaKarti1 = framework::addMenuItem(*this, *PpMenuMD, u"Banka Kartı"_s, u"BankaKarti1"_s, QKeySequence(Qt::Key_F9),
                                         &Tfbanka_haraketfisi::BankaKarti1Click);
    BagliMuhFisi1 = framework::addMenuItem(*this, *PpMenuMD, u"Bağlı Muh.Fişi (Satır bazlı)"_s, u"BagliMuhFisi1"_s,
                                           QKeySequence(), &Tfbanka_haraketfisi::BagliMuhFisi1Click);
    FisDizayni1 = framework::addMenuItem(*this, *PpMenuMD, u"Fiş Dizaynı"_s, u"FisDizayni1"_s,
                                         QKeySequence(Qt::CTRL | Qt::Key_F4), &Tfbanka_haraketfisi::FisDizayni1Click);
}

Tfbanka_haraketfisi::~Tfbanka_haraketfisi()
{
    // The members of this class are destroyed before the base's part. The pages are bound to
    // datasets in d, so they have to go first or their controls would be left with datasets that
    // no longer exist.
    destroyPages();
}

platform::QueryDataset &Tfbanka_haraketfisi::bankaharm() const
{
    return d->bankaharm;
}

platform::MemoryDataset &Tfbanka_haraketfisi::bankah() const
{
    return d->bankah;
}

BankVoucher &Tfbanka_haraketfisi::voucher() const
{
    return *d->voucher;
}

void Tfbanka_haraketfisi::bindCodeColumns()
{
    // A typed code goes through its check, which offers the code's card when
    // it is missing and does not block the line; then the voucher's own
    // handler of the field.
    for (const CodeColumn &c : CodeColumns) {
        if (!c.checked)
            continue;
        platform::Field &field = d->bankah.fieldByName(QLatin1String(c.field));
        // c refers to a row of the constant table, not to a loop copy, so the handler can keep the
        // reference for the life of the form. next holds the handler that was set before.
        field.setOnChange([this, &c, next = field.onChange()](platform::Field &f) {
            const bool project = QLatin1String(c.field) == QLatin1String("PRJNO");
            const QString code = f.asString().trimmed();
            // While the voucher's NoChange is set, or when the code is empty, no check is made. A
            // project number is checked only above zero: "0" passes as no project, "12" is looked
            // up in TEKPROJE. The earlier handler below runs in each of these cases.
            if (!d->voucher->NoChange && !code.isEmpty() && (!project || f.asFloat() > 0)) {
                // Only OZELKOD has a falan: its codes are searched among the OKOD rows with FALAN
                // 'CARIHAR', so a code that exists under another FALAN counts as missing.
                const SqlCondition filter
                    = c.falan ? SqlCondition::equals(u"FALAN"_s, QLatin1String(c.falan)) : SqlCondition();
                core::KodKontrol(session(), QLatin1String(c.table), QLatin1String(c.key), filter, QString(), this,
                                 core::CodeCheck::MustExist, code);
            }
            if (next)
                next(f);
        });
    }
}

void Tfbanka_haraketfisi::MasterShow()
{
    core::Session &s = session();
    // The screen, the right, the formats and the grid columns are set up before the base's
    // MasterShow, so that it shows the form with them in place.
    objkod = u"0071"_s;
    cmodul = u"M_BANKA_HAR_FIS"_s;
    framework::FormatAyarlaDxMem(d->bankah, s);
    framework::GridLevel &lines = detailLevel();
    framework::CxGridListeAyarla(s, &lines, nullptr, u"L_BANKAHFIS"_s);
    // The grid's layout is loaded just above and may leave out columns; a "..." button is added
    // only where the column is found, that is, where its index is not negative.
    for (const CodeColumn &c : CodeColumns)
        if (framework::CxGridKolonBul(lines, QLatin1String(c.field)) >= 0)
            showEllipsisButton(QLatin1String(c.field));
    // Opened before the base shows the form, so that the name of the kind can be found as soon as
    // a voucher is read.
    d->stkfistip.open();

    Tfmastdet2i::MasterShow();

    // The header's page gets a fixed height of at least 180 pixels, or more if its contents need
    // it: a minimum height of 240 gives 240.
    PageGiris->setFixedHeight(qMax(180, PageGiris->minimumHeight()));
    // The rights are asked silently: a user without one gets no message, just a menu without the
    // item.
    CariEkstre1->setVisible(core::MenuYetkisi(s, u"M_CARI_EKSTRE"_s, core::Notify::Silent));
    BagliMuhFisi1->setVisible(core::MenuYetkisi(s, u"M_MUH_FIS"_s, core::Notify::Silent));
    // If the screen has no YETKIKODU, or its editor takes no lookup settings, the cast gives a
    // null pointer and the step is skipped.
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"YETKIKODU"_s)))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(s));
    showKindName();
    // Without its list the voucher's lines are read at once.
    if (cActivePage == QLatin1String("1") && !lyeni && d->bankaharm.isEditing())
        readVoucherLines();
}

void Tfbanka_haraketfisi::showKindName()
{
    // The label is placed relative to the FISTURU editor, so the screen must already be built;
    // MasterShow therefore calls this after the base. A screen without that editor gets no label.
    QWidget *kind = framework::EkranItemBul(*TabGiris1, u"FISTURU"_s);
    if (!kind)
        return;
    const framework::EditorFactory factory(framework::EditorColors::fromSession(session()));
    QWidget *name = factory.create(framework::ControlKind::DataLabel, &d->bankaharm, u"FISADI"_s, TabGiris1);
    name->setObjectName(u"lblFisAdi"_s);
    // Starts 8 pixels to the right of the kind's editor and takes its height: an editor at x 100
    // with width 60 puts the label at x 168.
    name->setGeometry(kind->x() + kind->width() + 8, kind->y(), 200, kind->height());
    name->show();
}

void Tfbanka_haraketfisi::readVoucher(double bfisno)
{
    // The query returns the one voucher with this number. If it is already open it has to be
    // refreshed to fetch the new row; otherwise opening it does so.
    d->bankaharm.setParams({{VoucherKey, bfisno}});
    if (d->bankaharm.isActive())
        d->bankaharm.refresh();
    else
        d->bankaharm.open();
}

void Tfbanka_haraketfisi::loadEntryRecord()
{
    // A voucher being inserted has no stored record to load, and reading one would replace what
    // newVoucher has prepared.
    if (lInserting)
        return;
    // The header is read from the list's current row only when it is not being edited; reading it
    // again during an edit would lose what the user has typed.
    if (!d->bankaharm.isEditing() && qry().isActive() && !qry().isEmpty())
        readVoucher(qry().fieldByName(VoucherKey).asFloat());
    Tfmastdet2i::loadEntryRecord();
    // Read once the lock is held: they are the lines the save replaces.
    readVoucherLines();
}

void Tfbanka_haraketfisi::readVoucherLines()
{
    // Loads the lines and then records that state as the saved one, so that the loading itself
    // does not count as a change in hasChanges(). Code that reloads the lines should use this
    // method and not load() alone.
    d->voucher->load();
    TfBaseFormDBMD::recordSaved();
}

void Tfbanka_haraketfisi::cancelEdit()
{
    // The base cancels the header, but edited lines stay in the memory dataset. They are read
    // again afterwards, so that header and lines both show the stored voucher.
    Tfmastdet2i::cancelEdit();
    readVoucherLines();
}

void Tfbanka_haraketfisi::bankaharmNewRecord()
{
    // The chooser's answer is written into this local variable through a captured reference, so
    // the answer has to come before open() returns.
    QString kind;
    core::OpenerCall call{.session = session(), .sender = this};
    // These codes have to stay in step with the table in bankvoucherkinds.cpp, where
    // bankVoucherKind returns nullptr for a code without a row.
    call.extras = {{u"cKinds"_s, VoucherKinds},
                   {u"cResMarka"_s, QVariant::fromValue(KindAnswer([&kind](const QString &code) { kind = code; }))}};
    session().registry().part<core::FormOpeners>().open(u"cariharFisTuruSecimiAc"_s, call);
    // No answer means the choice was given up. Abort then leaves the handler before newVoucher, so
    // no voucher is begun without a kind.
    if (kind.isEmpty())
        throw platform::Abort();
    d->voucher->newVoucher(kind);
}

bool Tfbanka_haraketfisi::beingChanged() const
{
    // A stored voucher can be in the edit state without having been touched, so that state alone
    // is not a change. A new voucher always counts as one, even with nothing typed.
    return d->bankaharm.state() == Dataset::State::Insert || hasChanges();
}

void Tfbanka_haraketfisi::dSetBeforeDeleteCheck()
{
    // A new or changed voucher must be saved or cancelled before it can be deleted; one that is
    // merely open for editing passes.
    if (beingChanged())
        core::refuse(session(), messages::LeaveEditMode);
}

void Tfbanka_haraketfisi::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    const CodeColumn *c = codeColumn(fieldName);
    // Columns without a code table and lines that may not be edited get no lookup, since the code
    // chosen would be written into the line.
    if (!c || !linesEditable())
        return;
    framework::LookupRequest request;
    request.table = QLatin1String(c->table);
    request.keyField = QLatin1String(c->key);
    request.order = QLatin1String(c->key);
    request.filter = QLatin1String(c->lookupFilter);
    // The chosen code goes into the field of the current line. For KODU the list shows the KART
    // rows with CKP='K', in the order of KODU.
    framework::chooseCode(session(), d->bankah, fieldName, request);
}

QString Tfbanka_haraketfisi::lineText(const QString &field) const
{
    const Dataset &lines = d->bankah;
    // Gives an empty string when there is no current line, so that callers need to test only for
    // empty text.
    return lines.isActive() && !lines.isEmpty() ? lines.fieldByName(field).asString().trimmed() : QString();
}

void Tfbanka_haraketfisi::openByName(const QString &opener, const core::OpenerCall &call)
{
    session().registry().part<core::FormOpeners>().open(opener, call);
}

namespace {

/// What the print and the design list hand the engine: the lines, the
/// header, and the accounts positioned on the current line's bank code.
framework::PrintListRequest printData(platform::MemoryDataset &lines, platform::QueryDataset &header,
                                      platform::QueryDataset &kart, const QString &bank, QWidget *sender)
{
    // The request holds plain pointers to datasets that belong to the form. Printing and the
    // design list both use it, so that they work with the same design code and the same data.
    framework::PrintListRequest data;
    data.FRkodu = Design;
    data.FcSecDiz = u"F"_s;
    data.FDSetDetail = &lines;
    data.FDSetMaster = &header;
    data.FLocateDataSetName = &kart;
    data.FLocateDataSetKeyField = u"KODU"_s;
    data.FLocateDataSetKeyValue = bank;
    data.datasets = {{u"bankah"_s, &lines}, {u"bankaharm"_s, &header}, {u"kart"_s, &kart}};
    data.FSenderForm = sender;
    return data;
}

} // namespace

void Tfbanka_haraketfisi::FisBasimi1Click()
{
    // An unchanged stored voucher prints as stored; a changed one is
    // refused by the printing ("Önce kaydetmelisiniz.").
    if (d->bankaharm.isEditing() && !beingChanged()) {
        d->bankaharm.cancel();
        readVoucherLines();
    }
    // The accounts are opened on the first print or design list and then stay open; a form that
    // uses neither does not read the KART table.
    if (!d->kart.isActive())
        d->kart.open();
    printing::FormBasim(session(), formPrint(printData(d->bankah, d->bankaharm, d->kart, lineText(u"BKODU"_s), this)));
}

void Tfbanka_haraketfisi::FisDizayni1Click()
{
    if (!d->kart.isActive())
        d->kart.open();
    framework::RaporListesiAc(session(), printData(d->bankah, d->bankaharm, d->kart, lineText(u"BKODU"_s), this));
}

void Tfbanka_haraketfisi::CariKart1Click()
{
    const QString kodu = lineText(u"KODU"_s);
    if (kodu.isEmpty())
        return;
    // Opens the account's card straight on page "1", limited to the code of the current line.
    openByName(u"carikart2Ac"_s, {.session = session(),
                                  .lsorgu = false,
                                  .lyeni = false,
                                  .csorgu = SqlCondition::equals(u"KODU"_s, kodu),
                                  .cActivePage = u"1"_s,
                                  .sender = this,
                                  .extras = {{u"cCKP"_s, u"K"_s}}});
}

void Tfbanka_haraketfisi::CariEkstre1Click()
{
    const QString kodu = lineText(u"KODU"_s);
    if (kodu.isEmpty())
        return;
    openByName(u"sorcekstreAc"_s, {.session = session(), .sender = this, .extras = {{u"cKodu"_s, kodu}}});
}

void Tfbanka_haraketfisi::BankaKarti1Click()
{
    const QString code = lineText(u"BKODU"_s);
    if (code.isEmpty())
        return;
    // A line holds only the bank's code, but bankaAc needs the kind of the card as well, because
    // it adds the kind to the condition. A credit card has to be opened with "K": without a kind,
    // bankaAc would look among the "B" cards and not find it.
    const QString kind = core::DegerAl(session(), u"BANKA"_s, u"BK"_s, SqlCondition::equals(u"BKODU"_s, code));
    openByName(u"bankaAc"_s, {.session = session(),
                              .lsorgu = true,
                              .lyeni = false,
                              .csorgu = SqlCondition::equals(u"BKODU"_s, code),
                              .cActivePage = u"1"_s,
                              .sender = this,
                              .extras = {{u"cBK"_s, kind}, {u"FDefDeger"_s, QString()}}});
}

void Tfbanka_haraketfisi::BagliMuhFisi1Click()
{
    // The number is read from the line in memory, so the voucher has to be in its stored state
    // first. Here a warning and a return are enough, as no operation is under way that has to be
    // stopped.
    if (beingChanged()) {
        core::UyariGoster(messages::LeaveEditMode);
        return;
    }
    // An empty or non-numeric MHFISNO converts to 0, so a line without a linked voucher and a line
    // with number 0 end in the same message. A line with 1250 opens the voucher with FISNO 1250.
    const double voucher = lineText(u"MHFISNO"_s).toDouble();
    if (voucher <= 0) {
        core::UyariGoster(messages::NoLinkedVoucher);
        return;
    }
    openByName(u"mhFisGirisiAc"_s, {.session = session(),
                                    .lsorgu = false,
                                    .lyeni = false,
                                    .csorgu = SqlCondition::equals(u"FISNO"_s, voucher),
                                    .cActivePage = u"1"_s,
                                    .sender = this,
                                    .extras = {}});
}

Tfbanka_haraketfisi *banka_haraketfisiAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openCard<Tfbanka_haraketfisi>(session, u"BANKAHARM"_s, u"Banka Hareket Fişi"_s, opening.lsorgu,
                                                    opening.lyeni, opening.csorgu, [&](Tfbanka_haraketfisi &form) {
                                                        // The page and the sender are set on the form
                                                        // itself; MasterShow later looks at cActivePage to
                                                        // decide whether the lines are read at once.
                                                        form.cActivePage = opening.cActivePage;
                                                        form.FSenderForm = opening.sender;
                                                    });
}

void registerBankVoucherForm(core::Registry &registry)
{
    // Makes the form available under this name, in the same way as this form reaches the account
    // and bank cards.
    registry.part<core::FormOpeners>().registerOpener(u"banka_haraketfisiAc"_s, &banka_haraketfisiAc);
}

} // namespace vexa::treasury
