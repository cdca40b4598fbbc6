/*
 * Edits one bank movement in place, in a bank or a credit-card mode chosen through FlKK before
 * MasterShow runs. The constructor binds a one-row BANKAH query to the form, with a key of 0 until
 * a movement is picked; loadEntryRecord then points it at the list's current row and reads it
 * afresh. Changes to the amounts run handlers that keep the local amount and the displayed rate in
 * step, while a watch on the table rereads the account whose name is shown beside the code. The
 * menu handlers take their keys from the same row and open other forms by opener name through the
 * registry.
 */
#include "treasury/bank/tfbnkh01.h"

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
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/bank/bankmovementmodel.h"
#include "treasury/bank/bankmovements.h"
#include "treasury/cash/cashboxrights.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Brefno = u"BREFNO"_s;

} // namespace

// Declaration order matters because members are destroyed in reverse: the watch ends first, then
// the lookup fields, and only then the datasets that the lookup fields point to.
struct Tfbnkh01::Private {
    explicit Private(core::Session &session)
        : bankah(session.DBConn)
        , kart(session.DBConn)
        , projects(session.DBConn)
        , model(session)
        , movements(session)
    {
    }

    platform::QueryDataset bankah;
    /// The account of the movement's KODU (qKart), read again whenever the
    /// code or the record changes, so that a card made meanwhile shows.
    platform::QueryDataset kart;
    platform::QueryDataset projects;
    framework::LookupFields names;
    Dataset::Subscription codeWatch;
    BankMovementModel model;
    BankMovements movements;
};

Tfbnkh01::Tfbnkh01(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fbnkh01"_s);
    setWindowTitle(u"Banka Hareketleri"_s);
    // The table holds the one movement the entry page shows; its result
    // carries the columns the account's and the project's names fill.
    // "Kur", the rate the two amounts imply, is read with the row and
    // follows either amount while the row is edited (showRate).
    d->bankah.setSql(u"SELECT BANKAH.*, CAST(NULL AS VARCHAR(150)) AS FIRMA, CAST(NULL AS VARCHAR(100)) AS PRJKOD, "
                     "CASE WHEN BANKAH.TUTAR > 0 AND BANKAH.TUTARTL > 0 THEN BANKAH.TUTARTL / BANKAH.TUTAR ELSE 0 END "
                     "AS XDOVKUR FROM BANKAH WHERE BREFNO = :BREFNO"_s,
                     {{Brefno, 0}});
    // The table is bound before its events and fields are wired, and the first real read happens
    // later, in readMovement.
    setTable(d->bankah, u"bankah"_s, u"dbo.BANKAH"_s);
    d->bankah.events().onNewRecord = [this](Dataset &) { bankahNewRecord(); };
    // TUTAR recomputes the local amount and then the rate, whereas TUTARTL refreshes the rate
    // alone, so a local amount typed by hand is not overwritten by its own handler.
    d->bankah.fieldByName(u"TUTAR"_s).setOnChange([this](platform::Field &) { bankahTUTARChange(); });
    d->bankah.fieldByName(u"TUTARTL"_s).setOnChange([this](platform::Field &) { showRate(); });
    platform::Field &rate = d->bankah.addField(u"XDOVKUR"_s, platform::FieldType::Float);
    rate.setLabel(u"Kur"_s);
    // Read-only for the user; showRate lifts this for the moment in which it writes the value.
    rate.setReadOnly(true);
    // The editor gets the address of a model held in Private, so the model has to live as long as
    // the editor uses it.
    editor().setWriter(&d->model);

    CariKart1 = framework::addMenuItem(*this, *ppMenu, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                       &Tfbnkh01::CariKart1Click, framework::ItemKey::InMenu);
    CariEkstre1
        = framework::addMenuItem(*this, *ppMenu, u"Cari Ekstre"_s, u"CariEkstre1"_s, QKeySequence(Qt::ALT | Qt::Key_F5),
                                 &Tfbnkh01::CariEkstre1Click, framework::ItemKey::InMenu);
    BankaKart1 = framework::addMenuItem(*this, *ppMenu, u"Banka Kart"_s, u"BankaKart1"_s, QKeySequence(Qt::Key_F9),
                                        &Tfbnkh01::BankaKart1Click, framework::ItemKey::InMenu);
    BagliMuhFisi1 = framework::addMenuItem(*this, *ppMenu, u"Bağlı Muh.Fişi"_s, u"BagliMuhFisi1"_s, QKeySequence(),
                                           &Tfbnkh01::BagliMuhFisi1Click, framework::ItemKey::InMenu);
}

Tfbnkh01::~Tfbnkh01()
{
    // The base destructor runs only after d is gone, yet page widgets such as lblFirma are bound
    // to the datasets in d. The pages therefore have to go first.
    destroyPages();
}

platform::QueryDataset &Tfbnkh01::bankah() const
{
    return d->bankah;
}

void Tfbnkh01::MasterShow()
{
    // Screen and right both depend on FlKK, so the caller sets it after construction and before
    // this call; both values are in place when TForm1::MasterShow runs.
    objkod = FlKK ? u"0076"_s : u"0075"_s;
    // Builds the format from the configured number of decimals: with CarDovDec at 4 it is
    // ",0.####".
    d->bankah.fieldByName(u"XDOVKUR"_s)
        .setDisplayFormat(u",0."_s + QString(session().slot<core::Formats>().CarDovDec, u'#'));
    cmodul = FlKK ? u"M_BANKA_KKHAREKET"_s : u"M_BANKA_HAREKET"_s;
    // Projects are read once per showing, unlike the account, which is reread with each code
    // change.
    d->projects.setSql(u"SELECT PRJNO, PRJKOD FROM TEKPROJE"_s);
    d->projects.open();
    // Opens the account dataset before the lookup fields are bound to it.
    readNames();
    // Each entry joins on a column that has the same name on both sides, and its result column has
    // the field's own name: KODU finds FIRMA in KART, PRJNO finds PRJKOD in TEKPROJE. Labels go
    // through fromUtf8 because "Proje Adı" holds a letter outside Latin-1.
    const struct {
        const char *name;
        int size;
        const char *label;
        const char *key;
        platform::QueryDataset *lookup;
    } names[] = {{"FIRMA", 150, "Firma", "KODU", &d->kart}, {"PRJKOD", 100, "Proje Adı", "PRJNO", &d->projects}};
    QList<core::LookupField> fields;
    for (const auto &n : names) {
        core::LookupField field;
        field.dataset = &d->bankah;
        field.name = QLatin1String(n.name);
        field.size = n.size;
        field.label = QString::fromUtf8(n.label);
        field.keyFields = {QLatin1String(n.key)};
        field.lookupDataset = n.lookup;
        field.lookupKeyFields = {QLatin1String(n.key)};
        field.resultField = QLatin1String(n.name);
        fields << field;
    }
    d->names.bind(fields);
    // Only a reset of the table or a change of KODU queries the account again; edits to other
    // columns cost no query. The field is tested for null before its name is read.
    d->codeWatch = d->bankah.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        if (change.kind == Kind::Reset
            || (change.kind == Kind::FieldChanged && change.field
                && change.field->name().compare(u"KODU"_s, Qt::CaseInsensitive) == 0))
            readNames();
    });

    TForm1::MasterShow();

    // Page items are looked up after the base call, and each may be absent from the screen. A null
    // label is skipped here, and in the loop below the cast yields null for a missing item or one
    // of another type.
    if (QLabel *label = framework::LabelBul(*TabGiris1, u"TutarTL"_s))
        label->setText(u"Tutar ("_s + session().slot<core::Formats>().DovKod1 + u")"_s);
    const struct {
        const char *field;
        core::CodeLookup lookup;
    } userLookups[] = {{"YETKIKODU", core::YetkiKoduLookupAyarla(session())}, {"KASAKOD", KasaKoduLookupAyarla(session())}};
    for (const auto &l : userLookups)
        if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
                framework::EkranItemBul(*TabGiris1, QLatin1String(l.field))))
            edit->setCodeLookup(l.lookup);
    // Without the right, the item is hidden and no message appears.
    CariEkstre1->setVisible(core::MenuYetkisi(session(), u"M_CARI_EKSTRE"_s, core::Notify::Silent));
    BagliMuhFisi1->setVisible(core::MenuYetkisi(session(), u"M_MUH_FIS"_s, core::Notify::Silent));
    showNames();
}

// With no row or a blank code the condition becomes 1=0, which leaves the dataset open but empty,
// so the lookup finds no name instead of searching for a blank code.
void Tfbnkh01::readNames()
{
    const QString code = d->bankah.isActive() && !d->bankah.isEmpty()
                             ? d->bankah.fieldByName(u"KODU"_s).asString().trimmed()
                             : QString();
    const SqlCondition account = code.isEmpty() ? SqlCondition(u"1=0"_s) : SqlCondition::equals(u"KODU"_s, code);
    d->kart.setSql(u"SELECT KODU, FIRMA FROM KART"_s + account.where(), account.params());
    if (d->kart.isActive())
        d->kart.refresh();
    else
        d->kart.open();
}

// Puts the account name to the right of the code editor, if the screen has one. An editor at x 100
// with width 120 puts the label at 228. The explicit show is needed because Qt does not display a
// child added to an already visible parent by itself.
void Tfbnkh01::showNames()
{
    QWidget *code = framework::EkranItemBul(*TabGiris1, u"KODU"_s);
    if (!code)
        return;
    const framework::EditorFactory factory(framework::EditorColors::fromSession(session()));
    QWidget *name = factory.create(framework::ControlKind::DataLabel, &d->bankah, u"FIRMA"_s, TabGiris1);
    name->setObjectName(u"lblFirma"_s);
    name->setGeometry(code->x() + code->width() + 8, code->y(), 170, code->height());
    name->show();
}

// The key is set before the read, so the same query serves each movement: the first call opens it,
// later ones refresh it.
void Tfbnkh01::readMovement(double brefno)
{
    d->bankah.setParams({{Brefno, brefno}});
    if (d->bankah.isActive())
        d->bankah.refresh();
    else
        d->bankah.open();
}

void Tfbnkh01::loadEntryRecord()
{
    // A row being edited is not reread, as that would replace the user's unsaved values. With an
    // empty list the table keeps what it has.
    if (!d->bankah.isEditing() && qry().isActive() && !qry().isEmpty())
        readMovement(qry().fieldByName(Brefno).asFloat());
    TForm1::loadEntryRecord();
}

// Fills the defaults of a fresh row from the table's new-record event. The key is drawn here,
// before the save, and the currency is in the row before the amounts, whose change handlers work
// from that row.
void Tfbnkh01::bankahNewRecord()
{
    Dataset &row = d->bankah;
    core::Session &s = session();
    const QString local = s.slot<core::Formats>().DovKod1;
    row.fieldByName(Brefno).setValue(core::NoAl(s, Brefno, u"BANKAH"_s, Brefno));
    row.fieldByName(u"DOVKOD"_s).setValue(local);
    row.fieldByName(u"TARIH"_s).setValue(platform::civilDateTime(s.Bugun));
    row.fieldByName(u"KA"_s).setValue(u"B"_s);
    for (const char *amount : {"TUTAR", "TUTARTL", "KHTUTAR"})
        row.fieldByName(QLatin1String(amount)).setValue(0);
    row.fieldByName(u"ISLEMTUR"_s).setValue(FlKK ? u"44"_s : u"31"_s);
    row.fieldByName(u"KHDOVKOD"_s).setValue(local);
    // Only with this parameter on does the row take the lowest right code stored for the current
    // user; otherwise the column is left alone.
    if (core::parameters::CardTakesUserRightCode.read(s))
        row.fieldByName(u"YETKIKODU"_s)
            .setValue(core::DegerAl(s, u"KULLANH"_s, u"MIN(YETKIKODU)"_s,
                                    SqlCondition::equals(u"KNO"_s, s.KullaniciKodu)));
}

void Tfbnkh01::bankahTUTARChange()
{
    d->movements.recomputeLocalAmount(d->bankah);
    // Called explicitly so that the rate follows even when the recomputed local amount comes out
    // unchanged.
    showRate();
}

void Tfbnkh01::showRate()
{
    const double amount = d->bankah.fieldByName(u"TUTAR"_s).asFloat();
    const double local = d->bankah.fieldByName(u"TUTARTL"_s).asFloat();
    platform::Field &rate = d->bankah.fieldByName(u"XDOVKUR"_s);
    rate.setReadOnly(false);
    // An amount of 100 with a local amount of 3250 gives 32.5. The test on both amounts also
    // prevents a division by zero and matches the CASE in the SELECT.
    rate.setValue(amount > 0 && local > 0 ? local / amount : 0.0);
    rate.setReadOnly(true);
}

void Tfbnkh01::CariKart1Click()
{
    const QString kodu = d->bankah.isActive() ? d->bankah.fieldByName(u"KODU"_s).asString().trimmed() : QString();
    core::Session &s = session();
    const core::OpenerCall call{.session = s,
                                .lsorgu = false,
                                .lyeni = false,
                                .csorgu = SqlCondition::equals(u"KODU"_s, kodu),
                                .cActivePage = u"1"_s,
                                .sender = this,
                                .extras = {{u"cCKP"_s, u"K"_s}}};
    s.registry().part<core::FormOpeners>().open(u"carikart2Ac"_s, call);
}

void Tfbnkh01::CariEkstre1Click()
{
    const QString kodu = d->bankah.isActive() ? d->bankah.fieldByName(u"KODU"_s).asString().trimmed() : QString();
    // A statement needs an account, so a blank code opens nothing. The code travels as the extra
    // cKodu, not as a condition.
    if (kodu.isEmpty())
        return;
    core::Session &s = session();
    const core::OpenerCall call{.session = s, .sender = this, .extras = {{u"cKodu"_s, kodu}}};
    s.registry().part<core::FormOpeners>().open(u"sorcekstreAc"_s, call);
}

void Tfbnkh01::BankaKart1Click()
{
    core::Session &s = session();
    const QString code = d->bankah.isActive() ? d->bankah.fieldByName(u"BKODU"_s).asString().trimmed() : QString();
    // The card form needs the card's kind as well as its code, and the movement row is not its
    // source, so it is looked up in BANKA.
    const QString kind = core::DegerAl(s, u"BANKA"_s, u"BK"_s, SqlCondition::equals(u"BKODU"_s, code));
    const core::OpenerCall call{.session = s,
                                .lsorgu = true,
                                .lyeni = false,
                                .csorgu = SqlCondition::equals(u"BKODU"_s, code),
                                .cActivePage = u"1"_s,
                                .sender = this,
                                .extras = {{u"cBK"_s, kind}, {u"FDefDeger"_s, QString()}}};
    s.registry().part<core::FormOpeners>().open(u"bankaAc"_s, call);
}

void Tfbnkh01::BagliMuhFisi1Click()
{
    const Dataset &row = d->bankah;
    // The link is followed only from a stored row, so a new or changed movement has to be saved
    // first.
    if (row.hasUnsavedRecord()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    // No row, or a number of 0 or below, counts as no linked voucher.
    const double voucher = row.isActive() && !row.isEmpty() ? row.fieldByName(u"MHFISNO"_s).asFloat() : 0;
    if (voucher <= 0) {
        core::UyariGoster(messages::NoLinkedVoucher);
        return;
    }
    core::Session &s = session();
    const core::OpenerCall call{.session = s,
                                .lsorgu = false,
                                .lyeni = false,
                                .csorgu = SqlCondition::equals(u"FISNO"_s, voucher),
                                .cActivePage = u"1"_s,
                                .sender = this,
                                .extras = {}};
    s.registry().part<core::FormOpeners>().open(u"mhFisGirisiAc"_s, call);
}

} // namespace vexa::treasury
