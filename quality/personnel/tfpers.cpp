/*
 * Runs the personnel card over one PERS dataset that the form owns. persAc builds the list
 * condition, creates the form through openCard and hands it the kind and start code; MasterShow
 * then fits the query, title, right module, document key and screen items to them. Dataset events
 * call back into the form: a new row gets its defaults, and a post or delete first passes the
 * personnel rules, where a refusal becomes an Abort. The menu handlers take the dataset's current
 * row to mail, SMS, ID card and Excel output.
 */
#include "quality/personnel/tfpers.h"

#include "framework/forms/menuitems.h"
#include "quality/personnel/idcard.h"
#include "quality/personnel/personnelrules.h"
#include "quality/qualitymessages.h"
#include "quality/qualityparameters.h"

#include "core/dictionary/sqlliterals.h"
#include "core/history/eventlog.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/definitions/editmask.h"
#include "framework/documents/documentstore.h"
#include "framework/documents/tdokyonet.h"
#include "framework/forms/cardopening.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "printing/excel/exceldokum.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quality {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Pkodu = QStringLiteral("PKODU");
const QStringList Phones = {QStringLiteral("TELEFON"), QStringLiteral("CEPTEL")};

QString kindCaption(const QString &kind)
{
    return kind == PersonnelKind::ServicePartner ? QStringLiteral("Yetkili Servis Personel Kartı")
                                                 : QStringLiteral("Personel Kartı");
}

void preview(const std::optional<platform::report::Report> &report)
{
    if (report)
        framework::showReportPreview(platform::report::layoutReport(*report), framework::PreviewMode::NonModal);
}

} // namespace

// The form owns the dataset here; the document list and the output requests only point at it.
struct Tfpers::Private
{
    explicit Private(core::Session &session)
        : pers(session.DBConn)
    {
    }

    platform::QueryDataset pers;
};

Tfpers::Tfpers(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fpers"));
    setTable(d->pers, QStringLiteral("pers"), QStringLiteral("dbo.PERS"));
    d->pers.events().onNewRecord = [this](Dataset &) { persNewRecord(); };

    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), QStringLiteral("Genel"));
    TabDiger = new QWidget(PageGiris);
    TabDiger->setObjectName(QStringLiteral("TabDiger"));
    PageGiris->addTab(TabDiger, QStringLiteral("Diğer"));
    TabBelge = new QWidget(PageGiris);
    TabBelge->setObjectName(QStringLiteral("TabBelge"));
    PageGiris->addTab(TabBelge, QStringLiteral("Döküman Yönetimi"));
    auto *documents = new QVBoxLayout(TabBelge);
    documents->setContentsMargins(0, 0, 0, 0);
    DokYonet1 = new framework::TDokYonet(session, TabBelge);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    // The document list follows the card through paired field lists, its own PKODU against the
    // card's PKODU. MasterShow replaces the document side for partner staff, while the card's side
    // stays PKODU.
    DokYonet1->DokMasterDataSet = &d->pers;
    DokYonet1->DokBelgeDataSetFields = {Pkodu};
    DokYonet1->DokMasterDataSetFields = {Pkodu};
    documents->addWidget(DokYonet1);

    MailGonder1 = framework::addMenuItem(
        *this, *ppMenu, QStringLiteral("Mail Gönder"), QStringLiteral("MailGonder1"), {},
        [this] { MailGonder1Click(); }, framework::ItemKey::InMenu);
    SmsGonder1 = framework::addMenuItem(
        *this, *ppMenu, QStringLiteral("Sms Gönder"), QStringLiteral("SmsGonder1"), {}, [this] { SmsGonder1Click(); },
        framework::ItemKey::InMenu);
    ServisPersGecis1 = framework::addMenuItem(
        *this, *ppMenu, QStringLiteral("Servis Pers.Geçiş"), QStringLiteral("ServisPersGecis1"), {},
        [this] { ServisPersGecis1Click(); }, framework::ItemKey::InMenu);
    KimlikOn1 = framework::addMenuItem(
        *this, *ppMenu, QStringLiteral("Kimlik bas (ön yüz)"), QStringLiteral("KimlikOn1"), {},
        [this] { KimlikOnClick(); }, framework::ItemKey::InMenu);
    KimlikArka1 = framework::addMenuItem(
        *this, *ppMenu, QStringLiteral("Kimlik bas (arka yüz)"), QStringLiteral("KimlikArka1"), {},
        [this] { KimlikArkaClick(); }, framework::ItemKey::InMenu);
    // The Word output comes with the office documents.
    WordDokumu1 = framework::addMenuItem(*this, *ppMenu, QStringLiteral("Word Dökümü"), QStringLiteral("WordDokumu1"),
                                         QKeySequence(Qt::Key_F12), core::notYetAvailable, framework::ItemKey::InMenu);
    ExcelDokumu1 = framework::addMenuItem(
        *this, *ppMenu, QStringLiteral("Excel Dökümü"), QStringLiteral("ExcelDokumu1"), QKeySequence(Qt::Key_F11),
        [this] { ExcelDokumu1Click(); }, framework::ItemKey::InMenu);
    ExcelFormDizayni1 = framework::addMenuItem(
        *this, *ppMenu, QStringLiteral("Excel Form Dizaynı"), QStringLiteral("ExcelFormDizayni1"), {},
        [this] { ExcelFormDizayni1Click(); }, framework::ItemKey::InMenu);
}

// d is destroyed when this body ends, before the TForm1 destructor runs. Leaving the pages to the
// base class would keep controls alive that point at a dataset already gone.
Tfpers::~Tfpers()
{
    // The controls go before the table they show.
    destroyPages();
}

platform::QueryDataset &Tfpers::pers() const
{
    return d->pers;
}

// Needs cCKP and FDefDeger set beforehand. What depends on the kind is chosen before the base
// MasterShow runs: S gives 0502, M_YPER_KART and PKODU3, any other kind 0500, M_PERS_KART and
// PKODU. The steps that look up or adjust screen items follow it, and the start code comes last.
void Tfpers::MasterShow()
{
    const bool partnerStaff = cCKP == PersonnelKind::ServicePartner;
    objkod = partnerStaff ? QStringLiteral("0502") : QStringLiteral("0500");
    cmodul = partnerStaff ? QStringLiteral("M_YPER_KART") : QStringLiteral("M_PERS_KART");
    setWindowTitle(kindCaption(cCKP));
    // A partner's people keep their documents apart from the own staff's.
    DokYonet1->DokBelgeDataSetFields = {partnerStaff ? QStringLiteral("PKODU3") : Pkodu};
    // The table holds the rows the list may show.
    if (!d->pers.isActive())
        d->pers.setSql(QStringLiteral("SELECT * FROM PERS") + csorgu.where(), csorgu.params());
    TForm1::MasterShow();
    framework::EkranItemleriOlustur(session(), *this, QStringLiteral("0501"), &d->pers, *TabDiger,
                                    framework::FormRow::Ignore, framework::ScreenSource::Firm);
    // The literals of this mask are cleared in dSetBeforePostCheck before a save. Both places use
    // the Phones list, so a further phone field with the mask belongs there.
    framework::setEditMask(*this, d->pers, Phones, session().slot<core::Formats>().TelFormat);

    // The captions are indexed from 0 while the screen names count from 1: for i = 3 the caption
    // is element 2, and the items are "S.Tipi 3" and SERTIP3. An empty caption hides both the
    // label and its check box; an item not found on the page is skipped.
    for (int i = 1; i <= 4; ++i) {
        const QString caption = parameters::ServiceTypeCaptions[std::size_t(i - 1)].read(session());
        if (QLabel *label = framework::LabelBul(*TabGiris1, QStringLiteral("S.Tipi %1").arg(i)))
            caption.isEmpty() ? label->hide() : label->setText(caption);
        if (caption.isEmpty())
            if (QWidget *check = framework::EkranItemBul(*TabGiris1, QStringLiteral("SERTIP%1").arg(i)))
                check->hide();
    }
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
            framework::EkranItemBul(*TabGiris1, QStringLiteral("YETKIKODU"))))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(session()));
    // The right is asked under cmodul, so a user may see this page for one kind of staff and not
    // for the other. The check is silent because it only decides what is shown.
    PageGiris->setTabVisible(PageGiris->indexOf(TabDiger),
                             core::IslemYetkisi(session(), cmodul, QStringLiteral("PERS_DIGER"), core::Notify::Silent));

    if (FDefDeger.isEmpty())
        return;
    // A start code such as P01 leads straight to a new record with that PKODU; persNewRecord
    // supplies the other defaults, for which the kind must already be set.
    openNewRecordWith(Pkodu, FDefDeger);
}

void Tfpers::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    DokYonet1->Dokuman_Refresh();
}

void Tfpers::PageGirisChange()
{
    TForm1::PageGirisChange();
    // Documents are reloaded only while the entry page is active, so turning to another page costs
    // no reload.
    if (entryPageActive())
        DokYonet1->Dokuman_Refresh();
}

void Tfpers::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    if (entryPageActive())
        DokYonet1->Dokuman_Refresh();
}

void Tfpers::persNewRecord()
{
    // The row takes the kind the card was opened with, so a person added from the partner list
    // gets CKP S and belongs to that list.
    newPersonDefaults(session(), d->pers, cCKP);
}

void Tfpers::dSetBeforePostCheck()
{
    // Mask characters go first, so that the checks and the saved row see the bare phone values.
    // The exception only has to stop the post, since checkPersonSave has already told the user the
    // reason.
    framework::clearMaskLiterals(d->pers, Phones);
    if (!checkPersonSave(session(), d->pers, this))
        throw platform::Abort();
}

void Tfpers::dSetBeforeDeleteCheck()
{
    if (!checkPersonDelete(session(), d->pers.fieldByName(Pkodu).asString()))
        throw platform::Abort();
}

void Tfpers::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    // The code is read before the deletion, while the dataset still stands on the row that the log
    // entry names.
    const platform::Field &code = d->pers.fieldByName(Pkodu);
    // The event log keeps the record's key as the text of a condition.
    core::LogBilgiYaz(session(), QStringLiteral("PERS"), QStringLiteral("D"),
                      Pkodu + QLatin1Char('=') + core::AlanSqlDeger(code), QString(),
                      QStringLiteral(",Pers.K: ") + code.asString());
}

void Tfpers::MailGonder1Click()
{
    messaging::MailRequest request;
    request.recipients.add(d->pers.fieldByName(Pkodu).asString(), d->pers.fieldByName(QStringLiteral("ADSOYAD")).asString(),
                           d->pers.fieldByName(QStringLiteral("EMAIL1")).asString());
    messaging::MailGonder(session(), request);
}

void Tfpers::SmsGonder1Click()
{
    // Codes, names and phones travel as parallel lists, here of one entry each, so index 0 in all
    // three is this person.
    const auto one = [this](const QString &column) { return QStringList{d->pers.fieldByName(column).asString()}; };
    const core::OpenerCall call{.session = session(),
                                .lsorgu = false,
                                .lyeni = false,
                                .csorgu = {},
                                .cActivePage = {},
                                .sender = this,
                                .extras = {{QStringLiteral("aKodlar"), one(Pkodu)},
                                           {QStringLiteral("aAdlar"), one(QStringLiteral("ADSOYAD"))},
                                           {QStringLiteral("aTelefonlar"), one(QStringLiteral("CEPTEL"))},
                                           {QStringLiteral("cKartTipi"), QStringLiteral("P")}}};
    session().registry().part<core::FormOpeners>().open(QStringLiteral("sendsmsAc"), call);
}

void Tfpers::ServisPersGecis1Click()
{
    // The entry page edits its record from the start: only a change is unsaved.
    if (d->pers.state() == Dataset::State::Insert || hasChanges()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    if (d->pers.isEmpty())
        return;
    if (core::MesajGoster(messages::AskServicePersonnel, QStringLiteral("Uyarı"),
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    // Outside the entry page the form first moves there. If the move is refused, the kind has not
    // been touched yet.
    if (!entryPageActive() && !SayfaGec(TabSheet1, false))
        return;
    platform::Field &kind = d->pers.fieldByName(QStringLiteral("CKP"));
    // The new kind is saved through the form's own post button, as a change typed by the user
    // would be.
    kind.setValue(switchedKind(kind.asString()));
    btnpostClick();
    // The list is of one kind: the person leaves it.
    showPage(TabSheet2);
    refreshList(false);
}

void Tfpers::KimlikOnClick()
{
    const QString pkodu = d->pers.fieldByName(Pkodu).asString();
    const Dataset &documents = DokYonet1->DokDataSet();
    QString photo;
    // The photo is the file of the current row in the document list, so selecting another document
    // changes the picture. With folder /docs/P01 and DOCNAME face.jpg the path is
    // /docs/P01/face.jpg. When the list is closed or empty, or there is no folder, the path stays
    // empty and the card is requested without it.
    if (documents.isActive() && !documents.isEmpty()) {
        const QString folder = framework::Dokuman_Klasor(session(), documents);
        if (!folder.isEmpty())
            photo = QDir(folder).filePath(documents.fieldByName(QStringLiteral("DOCNAME")).asString());
    }
    preview(idCardFront(session(), pkodu, photo));
}

void Tfpers::KimlikArkaClick()
{
    preview(idCardBack(session(), d->pers.fieldByName(Pkodu).asString()));
}

PersonnelCardOpening PersonnelCardOpening::fromCall(const core::OpenerCall &call)
{
    // The argument names must match those the callers use: menu entries 0502 and 2401 pass cCKP,
    // and the definition card of PERS is registered with both cCKP and FDefDeger.
    core::OpenerArguments a(call);
    return a.checked(PersonnelCardOpening{.cCKP = a.text(u"cCKP"_s),
                                          .lsorgu = call.lsorgu,
                                          .lyeni = call.lyeni,
                                          .csorgu = call.csorgu,
                                          .FDefDeger = a.text(u"FDefDeger"_s),
                                          .cActivePage = call.cActivePage});
}

Tfpers *persAc(core::Session &session, const PersonnelCardOpening &opening)
{
    // The caller's condition is narrowed, not replaced. With cCKP K the list keeps rows that meet
    // it, have CKP K and pass the right code filter; a kind other than K or S leaves out the
    // middle part.
    SqlCondition csorgu = opening.csorgu;
    if (opening.cCKP == PersonnelKind::Staff || opening.cCKP == PersonnelKind::ServicePartner)
        csorgu = csorgu && SqlCondition::equals(QStringLiteral("CKP"), opening.cCKP);
    csorgu = csorgu && core::YetkiKoduFiltre(session, QString());
    return framework::openCard<Tfpers>(session, QStringLiteral("PERS"), kindCaption(opening.cCKP), opening.lsorgu,
                                       opening.lyeni, csorgu, [&](Tfpers &form) {
                                           // MasterShow reads the kind and start code, so they are
                                           // handed over in this callback and not after openCard
                                           // has returned.
                                           form.cCKP = opening.cCKP;
                                           form.FDefDeger = opening.FDefDeger;
                                           form.cActivePage = opening.cActivePage;
                                       });
}

namespace {

const QString PersonnelDesign = QStringLiteral("F_PERSXLS");

} // namespace

void Tfpers::ExcelDokumu1Click()
{
    platform::QueryDataset &card = d->pers;
    // Fields are read only when the card is open and has a row; otherwise the document name and
    // person code go out empty.
    const QString code = card.isActive() && !card.isEmpty() ? card.fieldByName(Pkodu).asString() : QString();
    printing::ExcelDokumRequest request;
    request.cRKodu = PersonnelDesign;
    request.data = {nullptr, QString(), &card, {{QStringLiteral("pers"), &card}}};
    request.cDefBelgeAdi = code;
    // Must equal the kind name registered in registerQualityDocuments, which ties Tfpers to its
    // key column and template parameters.
    request.senderKind = QStringLiteral("Tfpers");
    request.cpKodu = code;
    request.sender = this;
    printing::ExcelDokum(session(), request);
}

void Tfpers::ExcelFormDizayni1Click()
{
    platform::QueryDataset &card = d->pers;
    framework::PrintListRequest request;
    // The same design code as in ExcelDokumu1Click, so the list opened here is that of the design
    // the Excel output uses.
    request.FRkodu = PersonnelDesign;
    request.FcSecDiz = QStringLiteral("F");
    request.FDSetMaster = &card;
    request.datasets = {{QStringLiteral("pers"), &card}};
    request.FSenderForm = this;
    request.FSenderKind = QStringLiteral("Tfpers");
    request.FDokumTipi = framework::TDokumTipleri::dtExcel;
    request.FcDefBelgeAdi = card.isActive() && !card.isEmpty() ? card.fieldByName(Pkodu).asString() : QString();
    framework::RaporListesiAc(session(), request);
}

} // namespace vexa::quality
