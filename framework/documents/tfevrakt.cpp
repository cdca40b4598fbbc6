/*
 * Runs the card of the papers kept in EVRAKT on top of TfBaseFormDBM. The constructor adds two
 * pages and hooks the save and new-record events; MasterShow names the table, prepares the account
 * name lookup, lets the base build the form and then adds what needs the finished pages and
 * fields. During a save dSetBeforePostCheck can refuse the record, the number is tested and
 * dSetBeforePost stamps it. The overrides that leave the card on another record call
 * DokYonet1->Dokuman_Refresh, so that the document page follows the paper in dSet, the state all
 * these methods share.
 */
#include "framework/documents/tfevrakt.h"

#include "framework/documents/codereference.h"
#include "framework/documents/paperrules.h"
#include "framework/documents/tdokyonet.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/lookupfields.h"
#include "framework/lists/listquery.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/virtualfields.h"
#include "core/history/eventlog.h"
#include "core/messages/messageservice.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace vexa::framework {

namespace {

const QString Table = QStringLiteral("EVRAKT");

// Fixed notation without decimals keeps a long key readable: 1234567 gives "1234567", where
// QString::number's default notation would give "1.23457e+06".
QString numberText(const platform::Field &field)
{
    return QString::number(field.asFloat(), 'f', 0);
}

} // namespace

struct Tfevrakt::Private
{
    explicit Private(core::Session &s)
        : kart(s.DBConn)
    {
    }

    // Declared before accountName and so destroyed after it, because accountName is bound to the
    // address of this query.
    platform::QueryDataset kart;
    LookupFields accountName;
};

Tfevrakt::Tfevrakt(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fevrakt"));
    setWindowTitle(QStringLiteral("Evrak Takibi"));
    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), QStringLiteral("Bilgi"));
    TabRecInfo = new QWidget(PageGiris);
    TabRecInfo->setObjectName(QStringLiteral("TabRecInfo"));
    PageGiris->addTab(TabRecInfo, QStringLiteral("Kayıt Bilgileri"));
    TabBelge = new QWidget(PageGiris);
    TabBelge->setObjectName(QStringLiteral("TabBelge"));
    PageGiris->addTab(TabBelge, QStringLiteral("Döküman Yönetimi"));
    auto *documents = new QVBoxLayout(TabBelge);
    documents->setContentsMargins(0, 0, 0, 0);
    DokYonet1 = new TDokYonet(session, TabBelge);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    DokYonet1->DokMasterDataSet = &dSet;
    // The two lists pair up by position: a document row belongs to the paper when its EVRAKTNO
    // equals the paper's REFNO and its KODU the paper's KODU.
    DokYonet1->DokBelgeDataSetFields = {QStringLiteral("EVRAKTNO"), QStringLiteral("KODU")};
    DokYonet1->DokMasterDataSetFields = {QStringLiteral("REFNO"), QStringLiteral("KODU")};
    documents->addWidget(DokYonet1);

    // REFNO and its value identify the paper being saved, because only a number carried by another
    // paper is a clash; saving a paper again under its own number has to pass.
    editor().beforeWrite = [this] {
        core::checkDocumentNumberFree(*conn, Table, QStringLiteral("EVRAKNO"),
                                      dSet.fieldByName(QStringLiteral("EVRAKNO")).asString(), {QStringLiteral("REFNO")}, {},
                                      {dSet.fieldByName(QStringLiteral("REFNO")).value()});
    };
    dSet.events().beforePost = [this](platform::Dataset &) { dSetBeforePost(); };
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

// Members are released only after this body has run, so d and its query still exist while the
// pages are destroyed. The destructor is defined here because Private is incomplete in the header.
Tfevrakt::~Tfevrakt()
{
    // The controls go before the accounts they show a name of.
    destroyPages();
}

platform::QueryDataset &Tfevrakt::kart() const
{
    return d->kart;
}

// The order matters. The account query is opened and FIRMA bound before the base method runs; the
// record page, the name label and the change handler come after it because they need the pages and
// the fields of dSet.
void Tfevrakt::MasterShow()
{
    cTblName = Table;
    objkod = QStringLiteral("0958");
    // conn can still be null this early, before the base method has run; the session's connection
    // serves then.
    platform::Database &db = conn ? *conn : session().DBConn;
    const CodeReference accounts = codeReference(db, Table, QStringLiteral("KODU"));
    // The accounts' table comes with their subsystem; until then the name stays empty.
    if (accounts.isSet() && db.dialect().tableExists(db, accounts.table)) {
        // A table name cannot be a bound parameter, so it passes through checkedIdentifier before
        // it becomes part of the statement.
        d->kart.setSql(QLatin1String("SELECT * FROM ") + platform::SqlDialect::checkedIdentifier(accounts.table));
        openListQuery(d->kart);
        // Both columns must exist, or FIRMA is never added to dSet and showAccountName shows
        // nothing. When bound, the paper's KODU is looked up in accounts.column of kart and that
        // row's FIRMA is the result.
        if (d->kart.findField(accounts.column) && d->kart.findField(QStringLiteral("FIRMA")))
            d->accountName.bind({core::LookupField{&dSet,
                                                   QStringLiteral("FIRMA"),
                                                   platform::FieldType::Text,
                                                   50,
                                                   QStringLiteral("Firma"),
                                                   {QStringLiteral("KODU")},
                                                   &d->kart,
                                                   {accounts.column},
                                                   QStringLiteral("FIRMA")}});
    }
    TfBaseFormDBM::MasterShow();
    EkranItemleriOlustur(session(), *this, QStringLiteral("0959"), &dSet, *TabRecInfo, FormRow::Ignore,
                         ScreenSource::Firm);
    showAccountName();
    resize(600, 460);
    move(190, 30);
    dSet.fieldByName(QStringLiteral("EVRAKNO")).setOnChange([this](platform::Field &) { EVRAKNOChange(); });
    // With the list tab visible nothing is refreshed here; TabSheet1Show does it when it runs.
    if (!listTabVisible())
        DokYonet1->Dokuman_Refresh();
}

// Puts a label with the account's name 8 pixels to the right of the KODU editor: an editor at x
// 100 with width 90 puts it at x 198. It does nothing when the page has no KODU editor or the
// lookup was not bound.
void Tfevrakt::showAccountName()
{
    QWidget *code = EkranItemBul(*TabGiris1, QStringLiteral("KODU"));
    if (!code || !dSet.findField(QStringLiteral("FIRMA")))
        return;
    QWidget *name = EditorFactory(EditorColors::fromSession(session()))
                        .create(ControlKind::DataLabel, &dSet, QStringLiteral("FIRMA"), TabGiris1);
    name->setObjectName(QStringLiteral("lblFirma"));
    name->setGeometry(code->x() + code->width() + 8, code->y(), 280, code->height());
}

void Tfevrakt::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    DokYonet1->Dokuman_Refresh();
}

// The base method goes first, so that the panel is refreshed for the record dSet stands on after
// the cancel. dSetAfterDelete keeps the same order.
void Tfevrakt::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    DokYonet1->Dokuman_Refresh();
}

void Tfevrakt::dSetAfterDelete()
{
    TfBaseFormDBM::dSetAfterDelete();
    DokYonet1->Dokuman_Refresh();
}

// REFNO is set before the refresh at the end because DokYonet1 matches documents by it; refreshed
// earlier, the panel would not work with the new paper's key.
void Tfevrakt::dSetNewRecord()
{
    dSet.fieldByName(QStringLiteral("REFNO"))
        .setValue(core::NoAl(session(), QStringLiteral("EVRAKTREFNO"), Table, QStringLiteral("REFNO")));
    // The date is the session's working date, the time below comes from the clock. With a working
    // date of 1 March, a paper entered at 14:30 on 3 March gets 1 March and 14:30.
    dSet.fieldByName(QStringLiteral("TARIH")).setValue(platform::civilDateTime(session().Bugun));
    // A time of day alone, on the day time values count from.
    dSet.fieldByName(QStringLiteral("SAAT"))
        .setValue(platform::civilDateTime(QDate(1899, 12, 30), platform::civilNow().time()));
    DokYonet1->Dokuman_Refresh();
}

void Tfevrakt::EVRAKNOChange()
{
    // A number the buffer is filled with is the paper's, not a prefix typed.
    if (TempWorking())
        return;
    platform::Field &number = dSet.fieldByName(QStringLiteral("EVRAKNO"));
    std::optional<QString> completed;
    // Only a database error becomes a message here; any other exception goes on to the caller.
    try {
        completed = completedEvrakNo(session(), number.asString(), number.size());
    } catch (const platform::DbError &e) {
        core::UyariGoster(QStringLiteral("Evrak numarası alınamadı\r\n\r\n") + e.text());
        return;
    }
    // Without a result there is nothing to complete and the number stays as typed.
    if (completed)
        number.setValue(*completed);
}

// The period is tested first, and Abort ends the post there, so the required fields are looked at
// only for a date the period allows.
void Tfevrakt::dSetBeforePostCheck()
{
    if (!core::DonemKontrol(session(), dSet.fieldByName(QStringLiteral("TARIH")).asDateTime()))
        throw platform::Abort();
    core::BosAlanKontrol(dSet);
}

// An insert fills the RECINS pair, any other post the RECUPD pair, so a later change leaves the
// record of who entered the paper and when untouched.
void Tfevrakt::dSetBeforePost()
{
    const bool inserting = dSet.state() == platform::Dataset::State::Insert;
    dSet.fieldByName(inserting ? QStringLiteral("RECINSUSER") : QStringLiteral("RECUPDUSER"))
        .setValue(session().KullaniciKodu);
    dSet.fieldByName(inserting ? QStringLiteral("RECINSTAR") : QStringLiteral("RECUPDTAR"))
        .setValue(platform::civilNow());
}

// Runs before the record goes, while REFNO still leads to its BELGE rows and the buffer still
// holds the values to log. An exception from the base method leaves the document rows alone.
void Tfevrakt::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    const platform::Field &refNo = dSet.fieldByName(QStringLiteral("REFNO"));
    conn->exec(QStringLiteral("DELETE FROM BELGE WHERE EVRAKTNO = :EVRAKTNO"),
               {{QStringLiteral("EVRAKTNO"), refNo.value()}});
    // The values as the form's fields show them.
    const auto text = [this](const char *name) {
        const platform::Field &field = dSet.fieldByName(QLatin1String(name));
        return platform::DisplayFormatter::displayText(field, field.value());
    };
    core::LogBilgiYaz(session(), Table, QStringLiteral("D"), QStringLiteral("REFNO=") + numberText(refNo), QString(),
                      QStringLiteral("Kodu: ") + text("KODU") + QStringLiteral(",Tarih: ") + text("TARIH")
                          + QStringLiteral(",Konu: ") + text("KONU") + QStringLiteral(",EvrakNo: ") + text("EVRAKNO"));
}

Tfevrakt *evraktAc(core::Session &session, const core::PlainOpening &opening)
{
    return openCard<Tfevrakt>(session, Table, QStringLiteral("Evrak Takibi"), opening.lsorgu, opening.lyeni,
                              opening.csorgu, [&](Tfevrakt &form) {
                                  form.cmodul = QStringLiteral("M_EVRAK_TAKIBI");
                                  form.cActivePage = opening.cActivePage;
                              });
}

Tfevrakt *evraktAcCari(core::Session &session, const QString &kodu)
{
    // A code of blanks counts as none; without this test the card would open on a condition for a
    // blank code. The code is otherwise compared as given, not trimmed.
    if (kodu.trimmed().isEmpty())
        return nullptr;
    // Only the condition is set; the other members of the opening keep their defaults.
    return evraktAc(session, {.csorgu = platform::SqlCondition::equals(QStringLiteral("KODU"), kodu)});
}

} // namespace vexa::framework
