/*
 * Runs the entry form of a single account movement on its own one-row query. loadEntryRecord takes
 * the key from the list's current row and reads that movement into the table, a new record gets
 * its presets from cariharNewRecord, and the record editor saves and deletes through the
 * MovementModel held in Private. A second query holds the accounts of the movement's two codes; a
 * subscription re-reads it when a code changes, and lookup fields carry the names to the page. The
 * menu actions work on the same two tables, so printing shows the record as it stands on the form.
 */
#include "accounts/movements/tfcariharekr.h"

#include "accounts/accountsmessages.h"
#include "accounts/movements/movementmodel.h"
#include "accounts/movements/linkedledgervoucher.h"
#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/parameters/coreparameters.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/lookupfields.h"
#include "framework/forms/menuitems.h"
#include "framework/lists/designseed.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "printing/engine/documentprint.h"
#include "printing/engine/formbasim.h"
#include "treasury/cash/cashboxrights.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace vexa::accounts {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Crefno = QStringLiteral("CREFNO");
const QString Kodu = QStringLiteral("KODU");

/// What the form adds to the movement for the entry page: the names of its
/// two accounts.
struct AccountName {
    const char *codeField;
    // Serves both as the name of the lookup field and as a column of the form's query, so it must
    // match an alias in the constructor's SELECT.
    const char *nameField;
    const char *label;
    // The object name given to the label that showAccountNames creates.
    const char *control;
};
// This table drives the lookup fields, the watch on the codes, the reading of the accounts and the
// name labels. A further entry also needs its NULL column in the constructor's SELECT.
constexpr AccountName AccountNames[] = {
    {"KODU", "FIRMA", "Firma", "lblFirma"},
    {"KHKODU", "KHFIRMA", "Kar.H.Firma", "lblKhFirma"},
};

} // namespace

// Members are destroyed in reverse order, so the model, the subscription and the lookup fields go
// before the two datasets they work with. Keep the datasets declared first.
struct Tfcariharekr::Private {
    explicit Private(core::Session &session)
        : carihar(session.DBConn)
        , kart(session.DBConn)
        , model(session)
    {
    }

    platform::QueryDataset carihar;
    /// The accounts of the record's two codes, re-read whenever one of them
    /// or the record changes, so that a card made meanwhile (from the code's
    /// "Yeni Kayıt?") shows its name.
    platform::QueryDataset kart;
    framework::LookupFields names;
    Dataset::Subscription codeWatch;
    MovementModel model;
};

Tfcariharekr::Tfcariharekr(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fcariharekr"));
    setWindowTitle(QStringLiteral("Cari hareket bilgileri"));
    // The table holds the one movement the entry page shows, not the firm's
    // every movement; until one is shown, none. Its result carries a column
    // for each account name, which the names' lookup fields fill and follow.
    d->carihar.setSql(QStringLiteral("SELECT CARIHAR.*, CAST(NULL AS VARCHAR(100)) AS FIRMA, "
                                     "CAST(NULL AS VARCHAR(100)) AS KHFIRMA FROM CARIHAR WHERE CREFNO = :CREFNO"),
                      {{Crefno, 0}});
    setTable(d->carihar, QStringLiteral("carihar"), QStringLiteral("dbo.CARIHAR"));
    d->carihar.events().onNewRecord = [this](Dataset &) { cariharNewRecord(); };
    // These fields are the ones whose change recomputes TUTARTL. The handlers capture the form,
    // which owns the table through d and so outlives it.
    for (const char *amountField : {"TUTAR", "DOVKOD", "HTARIH"})
        d->carihar.fieldByName(QLatin1String(amountField)).setOnChange([this](platform::Field &) { TutarTLHesapla(); });

    // The model checks, writes and deletes the movement with its links; the
    // keys it gives come back into the record.
    editor().setWriter(&d->model);

    Yazdir1 = framework::addMenuItem(*this, *ppMenu, QStringLiteral("Yazdır"), QStringLiteral("Yazdir1"),
                                     QKeySequence(Qt::Key_F4), &Tfcariharekr::Yazdir1Click, framework::ItemKey::InMenu);
    CariKart1
        = framework::addMenuItem(*this, *ppMenu, QStringLiteral("Cari Kart"), QStringLiteral("CariKart1"),
                                 QKeySequence(Qt::Key_F5), &Tfcariharekr::CariKart1Click, framework::ItemKey::InMenu);
    // Hidden from the start and without an action, as the form has always had it.
    CokluFisBasimi1
        = framework::addMenuItem(*this, *ppMenu, QStringLiteral("Çoklu Fiş Basımı"), QStringLiteral("CokluFisBasimi1"),
                                 QKeySequence(Qt::Key_F7), nullptr, framework::ItemKey::InMenu);
    CokluFisBasimi1->setVisible(false);
    BagliMuhFisi1
        = framework::addMenuItem(*this, *ppMenu, QStringLiteral("Bağlı Muh.Fişi"), QStringLiteral("BagliMuhFisi1"),
                                 QKeySequence(), &Tfcariharekr::BagliMuhFisi1Click, framework::ItemKey::InMenu);
    FisDizayni1 = framework::addMenuItem(*this, *ppMenu, QStringLiteral("Fiş Dizaynı"), QStringLiteral("FisDizayni1"),
                                         QKeySequence(Qt::SHIFT | Qt::Key_F4), &Tfcariharekr::FisDizayni1Click,
                                         framework::ItemKey::InMenu);
}

Tfcariharekr::~Tfcariharekr()
{
    // The pages' widgets are bound to the tables in d, and d is destroyed before the base class
    // is. Removing the pages here lets them go while those tables still exist.
    destroyPages();
}

platform::QueryDataset &Tfcariharekr::carihar() const
{
    return d->carihar;
}

// Works in two halves around the base call. The accounts, lookup fields and watch are set up
// first, so that they are in place when the base shows the form; the second half adjusts widgets
// of the entry page and therefore has to follow it.
void Tfcariharekr::MasterShow()
{
    // A caller's own screen code is kept and only a blank one is filled. The code matters later
    // too: cariharNewRecord marks new movements for "0062" and "0063", but not for "0061".
    if (objkod.trimmed().isEmpty())
        objkod = QStringLiteral("0061");
    if (cmodul.trimmed().isEmpty())
        cmodul = QStringLiteral("M_CARI_HAREKET");
    // Opens the account table before the lookup fields are bound to it; while no movement is open
    // it holds no rows.
    readAccounts();
    QList<core::LookupField> names;
    for (const AccountName &n : AccountNames) {
        core::LookupField name;
        name.dataset = &d->carihar;
        name.name = QLatin1String(n.nameField);
        name.size = 50;
        name.label = QString::fromUtf8(n.label);
        // The movement's code is matched with KART's KODU. With "C10" in KHKODU, KHFIRMA shows the
        // FIRMA of card "C10", just as KODU fills the column FIRMA.
        name.keyFields = {QLatin1String(n.codeField)};
        name.lookupDataset = &d->kart;
        name.lookupKeyFields = {Kodu};
        name.resultField = QStringLiteral("FIRMA");
        names << name;
    }
    d->names.bind(names);
    d->codeWatch = d->carihar.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        // The kind and the field pointer are tested before the name is read, since a change need
        // not concern a single field.
        const bool codeChanged = change.kind == Kind::FieldChanged && change.field
                                 && std::any_of(std::begin(AccountNames), std::end(AccountNames), [&](const AccountName &n) {
                                        return change.field->name().compare(QLatin1String(n.codeField), Qt::CaseInsensitive) == 0;
                                    });
        // A reset can bring a different movement with other codes, so it re-reads the accounts
        // just as an edited code does.
        if (codeChanged || change.kind == Kind::Reset)
            readAccounts();
    });

    TForm1::MasterShow();

    // With "TL" as the first currency code the label reads "Tutar (TL)". A page without that label
    // is left as it is.
    if (QLabel *label = framework::LabelBul(*TabGiris1, QStringLiteral("TutarTL")))
        label->setText(QStringLiteral("Tutar (") + session().slot<core::Formats>().DovKod1 + QLatin1Char(')'));
    // A user without the right to ledger vouchers does not see the item; the check is silent
    // because this only decides visibility.
    BagliMuhFisi1->setVisible(core::MenuYetkisi(session(), QStringLiteral("M_MUH_FIS"), core::Notify::Silent));
    // Gives the right code and cash desk editors their lookups. A field the page lacks, or an
    // editor that takes no lookup settings, yields a null cast and is passed over.
    const struct {
        const char *field;
        core::CodeLookup lookup;
    } userLookups[]
        = {{"YETKIKODU", core::YetkiKoduLookupAyarla(session())}, {"KASAKOD", treasury::KasaKoduLookupAyarla(session())}};
    for (const auto &l : userLookups)
        if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
                framework::EkranItemBul(*TabGiris1, QLatin1String(l.field))))
            edit->setCodeLookup(l.lookup);
    // Runs after the page has its code editors, since the labels take their positions from them.
    showAccountNames();
}

// Narrows the account table to the cards the current movement names, at most two, instead of
// loading all of KART. Blank codes are dropped and a code used twice is asked for once.
void Tfcariharekr::readAccounts()
{
    QVariantList codes;
    if (d->carihar.isActive() && !d->carihar.isEmpty())
        for (const AccountName &n : AccountNames) {
            const QString code = d->carihar.fieldByName(QLatin1String(n.codeField)).asString().trimmed();
            if (!code.isEmpty() && !codes.contains(code))
                codes << code;
        }
    // Without a code the condition 1=0 keeps the query valid and its result empty, so the lookup
    // fields and the print request still have an open table to read.
    const SqlCondition accounts = codes.isEmpty() ? SqlCondition(QStringLiteral("1=0")) : SqlCondition::in(Kodu, codes);
    // The condition text follows the table name directly, so where() has to bring its own leading
    // space and keyword.
    d->kart.setSql(QStringLiteral("SELECT KODU, FIRMA FROM KART") + accounts.where(), accounts.params());
    if (d->kart.isActive())
        d->kart.refresh();
    else
        d->kart.open();
}

void Tfcariharekr::showAccountNames()
{
    const framework::EditorFactory factory(framework::EditorColors::fromSession(session()));
    for (const AccountName &n : AccountNames) {
        QWidget *code = framework::EkranItemBul(*TabGiris1, QLatin1String(n.codeField));
        // A page design may leave out a code editor; its account name is then left out as well.
        if (!code)
            continue;
        // The label is bound to the lookup column of carihar, so it follows the record without
        // further code here.
        QWidget *name
            = factory.create(framework::ControlKind::DataLabel, &d->carihar, QLatin1String(n.nameField), TabGiris1);
        name->setObjectName(QLatin1String(n.control));
        // The name stands 8 pixels to the right of its code editor: for an editor at x 100 with
        // width 80 it starts at 188 and ends at 378.
        name->setGeometry(code->x() + code->width() + 8, code->y(), 190, code->height());
        // A child created under a parent that is already visible stays hidden until it is shown.
        name->show();
    }
}

// Only the key changes between movements, so the query text stays and an open table is merely
// refreshed with the new parameter.
void Tfcariharekr::readMovement(double crefno)
{
    d->carihar.setParams({{Crefno, crefno}});
    if (d->carihar.isActive())
        d->carihar.refresh();
    else
        d->carihar.open();
}

void Tfcariharekr::loadEntryRecord()
{
    // While the record is being edited the table is left alone, because a fresh read would replace
    // what the user has typed. With a closed or empty list there is no key to follow, and the
    // table keeps its last content.
    if (!d->carihar.isEditing() && qry().isActive() && !qry().isEmpty())
        readMovement(qry().fieldByName(Crefno).asFloat());
    TForm1::loadEntryRecord();
}

// Fills a new record from the session, the caller's presets and the screen code. These are
// starting values that the user can change before the save, when the model's checks run.
void Tfcariharekr::cariharNewRecord()
{
    Dataset &row = d->carihar;
    core::Session &s = session();
    const QDateTime today = platform::civilDateTime(s.Bugun);
    // Gives the record a key from the start. The save may settle on another one, which the writer
    // then returns into the record.
    row.fieldByName(Crefno).setValue(core::NoAl(s, Crefno, QStringLiteral("CARIHAR"), Crefno));
    row.fieldByName(QStringLiteral("DOVKOD")).setValue(s.slot<core::Formats>().DovKod1);
    row.fieldByName(QStringLiteral("HTARIH")).setValue(today);
    row.fieldByName(QStringLiteral("CVADE")).setValue(today);
    row.fieldByName(QStringLiteral("KA")).setValue(QStringLiteral("C"));
    row.fieldByName(QStringLiteral("TUTAR")).setValue(0);
    row.fieldByName(QStringLiteral("TUTARTL")).setValue(0);
    row.fieldByName(QStringLiteral("ICINSI"))
        .setValue(FIslemCinsi.trimmed().isEmpty() ? QStringLiteral("N") : FIslemCinsi);
    row.fieldByName(QStringLiteral("BA")).setValue(FcBA.trimmed().isEmpty() ? QStringLiteral("B") : FcBA);
    // A blank preset leaves OZELKOD unset rather than storing an empty text.
    if (!FcOk1.trimmed().isEmpty())
        row.fieldByName(QStringLiteral("OZELKOD")).setValue(FcOk1);
    // Screens "0062" and "0063" mark their movements in OZELKOD2.
    if (objkod == QLatin1String("0062"))
        row.fieldByName(QStringLiteral("OZELKOD2")).setValue(QStringLiteral("M"));
    else if (objkod == QLatin1String("0063"))
        row.fieldByName(QStringLiteral("OZELKOD2")).setValue(QStringLiteral("A"));
    // The same condition on the user's code serves both the right code and the cash desk query
    // below.
    const SqlCondition ownRows = SqlCondition::equals(QStringLiteral("KNO"), s.KullaniciKodu);
    // YETKIKODU stays unset unless the parameter asks for it.
    if (core::parameters::CardTakesUserRightCode.read(s))
        row.fieldByName(QStringLiteral("YETKIKODU"))
            .setValue(core::DegerAl(s, QStringLiteral("KULLANH"), QStringLiteral("MIN(YETKIKODU)"), ownRows));
    const bool administrator = core::isAdministrator(s);
    // Administrators are offered the smallest code among all cash desks, other users the smallest
    // among their own rows in KULLANHK. A user with desks "02" and "05" starts with "02".
    row.fieldByName(QStringLiteral("KASAKOD"))
        .setValue(administrator
                      ? core::DegerAl(s, QStringLiteral("KASAM"), QStringLiteral("MIN(KASAKOD)"), {})
                      : core::DegerAl(s, QStringLiteral("KULLANHK"), QStringLiteral("MIN(KASAKOD)"), ownRows));
}

void Tfcariharekr::TutarTLHesapla()
{
    recomputeLocalAmount(session(), d->carihar);
}

framework::PrintListRequest Tfcariharekr::printDocument()
{
    framework::PrintListRequest request;
    request.FRkodu = QStringLiteral("F_CAR1");
    request.FcSecDiz = QStringLiteral("F");
    // The movement has no lines, so the same table serves as master and as detail.
    request.FDSetDetail = &d->carihar;
    request.FDSetMaster = &d->carihar;
    request.FLocateDataSetName = &d->kart;
    request.FLocateDataSetKeyField = Kodu;
    // Without an open movement the key is blank, so the request can be built at any time.
    request.FLocateDataSetKeyValue = d->carihar.isActive() ? d->carihar.fieldByName(Kodu).asString() : QString();
    request.datasets = {{QStringLiteral("CARIHAR"), &d->carihar}, {QStringLiteral("KART"), &d->kart}};
    request.FSenderForm = this;
    return request;
}

void Tfcariharekr::Yazdir1Click()
{
    const QString ba = d->carihar.isActive() ? d->carihar.fieldByName(QStringLiteral("BA")).asString().trimmed()
                                             : QString();
    // The design follows the side: "A" gives "01" and "B" gives "02". With another value, or no
    // open movement, the number stays empty and the choice is left to the print.
    const QString number = ba == QLatin1String("A")   ? QStringLiteral("01")
                           : ba == QLatin1String("B") ? QStringLiteral("02")
                                                      : QString();
    // A numbered design is read from the firm's designs alone: they are
    // copied from the shipped ones first when the firm has none yet.
    const framework::PrintListRequest document = printDocument();
    framework::seedDesigns(session(), document.FRkodu, document.FcSecDiz);
    printing::FormBasim(session(), printing::documentPrint(document, number));
}

void Tfcariharekr::CariKart1Click()
{
    const QString kodu = d->carihar.isActive() ? d->carihar.fieldByName(Kodu).asString().trimmed() : QString();
    // A movement without an account code has no card to open.
    if (kodu.isEmpty())
        return;
    core::Session &s = session();
    // The kind is read from the stored card, since the form's own account table holds only code
    // and name; a blank kind is passed on as "K".
    const QString kind
        = core::DegerAl(s, QStringLiteral("KART"), QStringLiteral("CKP"), SqlCondition::equals(Kodu, kodu));
    const core::OpenerCall call {.session = s,
                                 .lsorgu = false,
                                 .lyeni = false,
                                 .csorgu = SqlCondition::equals(Kodu, kodu),
                                 .cActivePage = QStringLiteral("1"),
                                 .sender = this,
                                 .extras
                                 = {{QStringLiteral("cCKP"), kind.trimmed().isEmpty() ? QStringLiteral("K") : kind}}};
    s.registry().part<core::FormOpeners>().open(QStringLiteral("carikart2Ac"), call);
}

void Tfcariharekr::BagliMuhFisi1Click()
{
    const Dataset &row = d->carihar;
    // The voucher is opened from the row as the table holds it, so pending changes have to be
    // saved first.
    if (row.hasUnsavedRecord()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    openLinkedLedgerVoucher(session(), row, this);
}

void Tfcariharekr::FisDizayni1Click()
{
    framework::RaporListesiAc(session(), printDocument());
}

} // namespace vexa::accounts
