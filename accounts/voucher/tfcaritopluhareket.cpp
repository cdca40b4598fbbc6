/*
 * Joins the voucher model to its entry form and routes the form's events to it. The order in the
 * constructor counts: the header query is set up first, the voucher then gives the lines their
 * fields, the code checks wrap the voucher's handlers, and the base takes the lines last. Showing
 * a stored voucher reads the header, lets the base take the lock and then loads the lines. Saving
 * and deleting go from the record editor to the voucher, its writer.
 */
#include "accounts/voucher/tfcaritopluhareket.h"

#include "accounts/accountsmessages.h"
#include "accounts/movements/linkedledgervoucher.h"
#include "accounts/voucher/accountvoucher.h"
#include "accounts/voucher/tfcariharfisturusecimi.h"
#include "accounts/voucher/voucherkinds.h"
#include "accounts/voucher/voucherprint.h"
#include "core/dictionary/valuelookup.h"
#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/lookupfields.h"
#include "framework/forms/menuitems.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace vexa::accounts {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString BatchVoucherNo = QStringLiteral("CFISNO");
const QString BatchAccount = QStringLiteral("KODU");

/// A code column of the lines: the lookup of its "..." button and the
/// check of a typed code.
struct CodeColumn
{
    const char *field;
    const char *table;
    const char *key;
    /// The lookup list's condition, a text of the program's own.
    const char *lookupFilter;
    /// The code check's condition: FALAN = this, when given.
    const char *falan;
};
// One row serves three places: the typed code's check, the "..." button and the lookup behind it.
// For OZELKOD the two conditions say the same thing in two forms, a text for the list and a value
// for the check, so they must be changed together.
constexpr CodeColumn CodeColumns[] = {
    {"KODU", "KART", "KODU", "CKP='K' or CKP='B' or CKP='S' or CKP='T'", nullptr},
    {"DOVKOD", "DOVIZ", "DOVKOD", "", nullptr},
    {"KASAKOD", "KASAM", "KASAKOD", "", nullptr},
    {"PRJNO", "TEKPROJE", "PRJNO", "", nullptr},
    {"MASKOD", "KASAMASRAF", "MASKOD", "", nullptr},
    {"MUHKODU", "MHHESAPPLAN", "HESAPKODU", "", nullptr},
    {"MASMERKOD", "MHMASRAF", "MASMERKOD", "", nullptr},
    {"OZELKOD", "OKOD", "OKOD", "falan='CARIHAR'", "CARIHAR"},
};

// Compares without regard to case, so "kodu" finds the KODU row. The pointer leads into the static
// table and stays valid; a column that holds no code gives nullptr.
const CodeColumn *codeColumn(const QString &field)
{
    for (const CodeColumn &c : CodeColumns)
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace

struct Tfcaritopluhareket::Private
{
    explicit Private(core::Session &session)
        : cariharm(session.DBConn)
        , stkfistip(session.DBConn)
    {
    }

    platform::QueryDataset cariharm;
    platform::MemoryDataset carihar;
    platform::QueryDataset stkfistip;
    framework::LookupFields kindName;
    // Declared last, so it is destroyed first, while the header and the lines it holds references
    // to still exist.
    std::unique_ptr<AccountVoucher> voucher;
};

Tfcaritopluhareket::Tfcaritopluhareket(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fcaritopluhareket"));
    setWindowTitle(QStringLiteral("Cari Hareket Fişi"));
    // The table holds the one voucher the entry page shows; until one is
    // shown, none. Its result has a column for the kind's name, which the
    // name's lookup field fills.
    d->cariharm.setSql(QStringLiteral("SELECT CARIHARM.*, CAST(NULL AS VARCHAR(50)) AS FISADI FROM CARIHARM "
                                      "WHERE CFISNO = :CFISNO"),
                       {{BatchVoucherNo, 0}});
    // Runs when a row is inserted into the header, so a new voucher asks for its kind by whichever
    // way the insert was started.
    d->cariharm.events().onNewRecord = [this](Dataset &) { cariharmNewRecord(); };
    setMaster(d->cariharm, QStringLiteral("cariharm"), QStringLiteral("dbo.CARIHARM"));

    d->stkfistip.setSql(QStringLiteral("SELECT * FROM STKFISTIP"));
    // FISADI is found by matching the header's FISTURU with FISNO of STKFISTIP and taking that
    // row's FISKOD.
    core::LookupField fisadi;
    fisadi.dataset = &d->cariharm;
    fisadi.name = QStringLiteral("FISADI");
    fisadi.size = 50;
    fisadi.label = QStringLiteral("FisTuru");
    fisadi.keyFields = {QStringLiteral("FISTURU")};
    fisadi.lookupDataset = &d->stkfistip;
    fisadi.lookupKeyFields = {QStringLiteral("FISNO")};
    fisadi.resultField = QStringLiteral("FISKOD");
    d->kindName.bind({fisadi});

    // The voucher's line handlers go before the base's guard of the lines.
    d->voucher = std::make_unique<AccountVoucher>(session, d->cariharm, d->carihar);
    // Has to follow the voucher's construction: before it the lines have no fields, and the checks
    // could not pick up the voucher's handlers to call them afterwards.
    bindCodeColumns();
    setDetail(d->carihar, QStringLiteral("carihar"));

    // The voucher checks, writes and deletes its header and its lines.
    editor().setWriter(d->voucher.get());

    FisBasimi1 = framework::addMenuItem(*this, *PpMenuMD, QStringLiteral("Fiş Basımı"), QStringLiteral("FisBasimi1"),
                                        QKeySequence(Qt::Key_F4), &Tfcaritopluhareket::FisBasimi1Click);
    CariKart1 = framework::addMenuItem(*this, *PpMenuMD, QStringLiteral("Cari Kart"), QStringLiteral("CariKart1"),
                                       QKeySequence(Qt::Key_F5), &Tfcaritopluhareket::CariKart1Click);
    BagliMuhFisi1 = framework::addMenuItem(*this, *PpMenuMD, QStringLiteral("Bağlı Muh.Fişi (Satır bazlı)"),
                                           QStringLiteral("BagliMuhFisi1"), QKeySequence(),
                                           &Tfcaritopluhareket::BagliMuhFisi1Click);
    FisDizayni1 = framework::addMenuItem(*this, *PpMenuMD, QStringLiteral("Fiş Dizaynı"), QStringLiteral("FisDizayni1"),
                                         QKeySequence(Qt::CTRL | Qt::Key_F4), &Tfcaritopluhareket::FisDizayni1Click);
}

Tfcaritopluhareket::~Tfcaritopluhareket()
{
    // The members in d are destroyed before the base class part. The pages are taken down here,
    // while the datasets their controls are bound to still exist.
    destroyPages();
}

platform::QueryDataset &Tfcaritopluhareket::cariharm() const
{
    return d->cariharm;
}

platform::MemoryDataset &Tfcaritopluhareket::carihar() const
{
    return d->carihar;
}

AccountVoucher &Tfcaritopluhareket::voucher() const
{
    return *d->voucher;
}

void Tfcaritopluhareket::bindCodeColumns()
{
    // A typed code goes through its check, which offers the code's card when
    // it is missing; then the voucher's own handler of the field.
    for (const CodeColumn &c : CodeColumns) {
        platform::Field &field = d->carihar.fieldByName(QLatin1String(c.field));
        // Capturing c by reference is sound because CodeColumns has static storage. The handler
        // already on the field is kept in next, since setOnChange would otherwise replace it and
        // the voucher's reaction to the field would be lost.
        field.setOnChange([this, &c, next = field.onChange()](platform::Field &f) {
            const bool project = QLatin1String(c.field) == QLatin1String("PRJNO");
            const QString code = f.asString().trimmed();
            // An empty code is left unchecked, and so is a project number that is not above zero:
            // PRJNO 0 passes without a lookup, PRJNO 15 must exist in TEKPROJE. While the voucher
            // has NoChange set, no check runs either.
            const bool checked = !d->voucher->NoChange && !code.isEmpty() && (!project || f.asFloat() > 0);
            if (checked) {
                const SqlCondition filter = c.falan ? SqlCondition::equals(QStringLiteral("FALAN"), QLatin1String(c.falan))
                                                    : SqlCondition();
                core::KodKontrol(session(), QLatin1String(c.table), QLatin1String(c.key), filter, QString(), this,
                                 core::CodeCheck::MustExist, code);
            }
            // Runs whether or not the code was checked, so clearing a code still reaches the
            // voucher.
            if (next)
                next(f);
        });
    }
}

void Tfcaritopluhareket::MasterShow()
{
    core::Session &s = session();
    objkod = QStringLiteral("0306");
    cmodul = QStringLiteral("M_CARI_HARFIS");
    framework::FormatAyarlaDxMem(d->carihar, s);
    framework::GridLevel &lines = detailLevel();
    // The layout decides which columns the grid has, so it comes before the search for code
    // columns below; those it leaves out get no button.
    framework::CxGridListeAyarla(s, &lines, nullptr, QStringLiteral("L_CARIHARTOPLU"));
    for (const CodeColumn &c : CodeColumns)
        if (framework::CxGridKolonBul(lines, QLatin1String(c.field)) >= 0)
            showEllipsisButton(QLatin1String(c.field));
    // Opened before the base shows the form, so that the kind's name has rows to be looked up in.
    d->stkfistip.open();

    Tfmastdet2i::MasterShow();

    PageGiris->setFixedHeight(qMax(180, PageGiris->minimumHeight()));
    // Asked silently: a user without the right to ledger vouchers finds the item missing and sees
    // no message on opening the form.
    BagliMuhFisi1->setVisible(core::MenuYetkisi(s, QStringLiteral("M_MUH_FIS"), core::Notify::Silent));
    // The cast gives nullptr when the page has no YETKIKODU control or one that takes no lookup,
    // and the step is then skipped.
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
            framework::EkranItemBul(*TabGiris1, QStringLiteral("YETKIKODU"))))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(s));
    showKindName();
    // Without its list the voucher's lines are read at once.
    if (cActivePage == QLatin1String("1") && !lyeni && d->cariharm.isEditing())
        readVoucherLines();
}

// The entry page may come without a FISTURU control; then no name is shown. Otherwise the label
// sits 8 pixels to its right: a control at x 100 and 60 wide puts the name at x 168.
void Tfcaritopluhareket::showKindName()
{
    QWidget *kind = framework::EkranItemBul(*TabGiris1, QStringLiteral("FISTURU"));
    if (!kind)
        return;
    const framework::EditorFactory factory(framework::EditorColors::fromSession(session()));
    QWidget *name = factory.create(framework::ControlKind::DataLabel, &d->cariharm, QStringLiteral("FISADI"), TabGiris1);
    name->setObjectName(QStringLiteral("lblFisAdi"));
    name->setGeometry(kind->x() + kind->width() + 8, kind->y(), 200, kind->height());
    name->show();
}

void Tfcaritopluhareket::loadEntryRecord()
{
    // A voucher being inserted has no stored row; reading here would replace the new header and
    // its first line.
    if (lInserting)
        return;
    readListedDocument(d->cariharm, BatchVoucherNo);
    Tfmastdet2i::loadEntryRecord();
    // Read once the lock is held: they are the lines the save replaces.
    readVoucherLines();
}

void Tfcaritopluhareket::readVoucherLines()
{
    d->voucher->load();
    // The lines as the voucher has them: no change to ask about.
    TfBaseFormDBMD::recordSaved();
}

void Tfcaritopluhareket::cancelEdit()
{
    // The lines live in memory, apart from the header, so cancelling the header does not bring
    // them back; they are read from the store again.
    Tfmastdet2i::cancelEdit();
    readVoucherLines();
}

void Tfcaritopluhareket::cariharmNewRecord()
{
    const QString kind = cariharFisTuruSecimiAc(session(), this, accountVoucherKinds());
    // The exception leaves the header's new-record event before newVoucher has set a key or any
    // default.
    if (kind.isEmpty())
        throw platform::Abort();
    d->voucher->newVoucher(kind);
}

void Tfcaritopluhareket::dSetBeforeEdit()
{
    Tfmastdet2i::dSetBeforeEdit();
    // Cleared after the base's step, so the flag keeps its value if that step throws. From here
    // on, lines may no longer be deleted.
    d->voucher->lLastDSetStateIsInsert = false;
}

// Edit state alone does not count as a change, because a stored voucher is held in it merely by
// being shown. A new voucher counts even before anything is typed.
bool Tfcaritopluhareket::beingChanged() const
{
    return d->cariharm.state() == Dataset::State::Insert || hasChanges();
}

void Tfcaritopluhareket::dSetBeforeDeleteCheck()
{
    if (beingChanged())
        core::refuse(session(), messages::LeaveEditMode);
}

void Tfcaritopluhareket::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    const CodeColumn *c = codeColumn(fieldName);
    // Columns without a row in CodeColumns are ignored, and so is the button while the lines may
    // not be edited, since a chosen code is written straight into the line.
    if (!c || !linesEditable())
        return;
    framework::LookupRequest request;
    request.table = QLatin1String(c->table);
    request.keyField = QLatin1String(c->key);
    request.order = QLatin1String(c->key);
    request.filter = QLatin1String(c->lookupFilter);
    framework::chooseCode(session(), d->carihar, fieldName, request);
}

void Tfcaritopluhareket::FisBasimi1Click()
{
    // The entry page holds a stored voucher in edit state, which is its
    // lock; unchanged, it prints as stored. A changed one is refused by the
    // printing ("Önce kaydetmelisiniz.").
    if (d->cariharm.isEditing() && !beingChanged()) {
        // Ends the edit state without losing input, as nothing was changed. The lines are then
        // loaded again to match the stored header.
        d->cariharm.cancel();
        readVoucherLines();
    }
    printVoucher(session(), *d->voucher, this);
}

void Tfcaritopluhareket::CariKart1Click()
{
    // The account is that of the current line. Without lines, or with a blank KODU, no card is
    // opened, as the condition below would look for an empty code.
    const Dataset &lines = d->carihar;
    const QString kodu = lines.isActive() && !lines.isEmpty() ? lines.fieldByName(BatchAccount).asString().trimmed() : QString();
    if (kodu.isEmpty())
        return;
    const core::OpenerCall call{.session = session(),
                                .lsorgu = false,
                                .lyeni = false,
                                .csorgu = SqlCondition::equals(BatchAccount, kodu),
                                .cActivePage = QStringLiteral("1"),
                                .sender = this,
                                .extras = {{QStringLiteral("cCKP"), QStringLiteral("K")}}};
    session().registry().part<core::FormOpeners>().open(QStringLiteral("carikart2Ac"), call);
}

void Tfcaritopluhareket::BagliMuhFisi1Click()
{
    // Shows the message and returns, where the delete check above refuses by throwing; nothing has
    // been started here that would need to be stopped.
    if (beingChanged()) {
        core::UyariGoster(messages::LeaveEditMode);
        return;
    }
    openLinkedLedgerVoucher(session(), d->carihar, this);
}

void Tfcaritopluhareket::FisDizayni1Click()
{
    // The same document "Fiş Basımı" prints.
    framework::RaporListesiAc(session(), voucherDocument(*d->voucher, this));
}

} // namespace vexa::accounts
