/*
 * Runs the account card, one form serving customers, contact persons, competitors and the other
 * kinds, told apart by FcCKP. carikart2Ac builds the form, sets its opening fields and calls
 * MasterShow, which creates the service, the side lists, the detail lists and the pages before the
 * base class shows the card. After that dataset events drive it: a newly loaded, new or cancelled
 * record reloads the detail lists by the card's code. Saving and deleting are each split into a
 * check that may refuse and a later step that writes. Rows of the detail lists open in other forms
 * through DetailOpening, with this card as sender.
 */
#include "accounts/card/tfcarikart2.h"

#include "accounts/accountsmessages.h"
#include "accounts/accountsparameters.h"
#include "accounts/card/accountcardpages.h"
#include "accounts/card/accountcardservice.h"
#include "accounts/card/accountkinds.h"
#include "accounts/card/accountsidelists.h"
#include "accounts/card/carddetaillists.h"
#include "accounts/card/carddetailopenings.h"
#include "accounts/card/cardpagevisibility.h"
#include "accounts/card/contactcode.h"
#include "accounts/card/sidelistediting.h"
#include "accounts/cardactions/activityreport.h"
#include "accounts/cardactions/activityreportpages.h"
#include "accounts/cardactions/cardactions.h"
#include "accounts/cardactions/cardrecipients.h"
#include "accounts/cardactions/faxactivity.h"
#include "accounts/cardactions/kindconversion.h"
#include "accounts/cardlinks/tfkarttelefon.h"
#include "core/notes/notes.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/dictionary/valuelookup.h"
#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/definitions/editmask.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/documents/tdokyonet.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/lookups/lookuptables.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/forms/cardopening.h"
#include "framework/grid/datagrid.h"
#include "framework/forms/lookupfields.h"
#include "framework/screens/screenbuilder.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "messaging/mailgonder.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vexa::accounts {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Kodu = QStringLiteral("KODU");
const QString UstKodu = QStringLiteral("USTKODU");
const QString Firma = QStringLiteral("FIRMA");
const QString Attention = QStringLiteral("Dikkat");
// Used twice and meant to stay one list: MasterShow puts the phone mask on these fields, and
// dSetBeforePostCheck strips the mask's literals from the same ones before a save.
const QStringList Phones = {QStringLiteral("TELEFON"), QStringLiteral("TELEFON2"), QStringLiteral("CEPTEL"),
                            QStringLiteral("CEPTEL2"), QStringLiteral("FAX")};

// A card still being inserted is New; one being viewed or edited is Stored. It must be asked
// before the post, while a new card is still in the Insert state.
CardRecord cardRecord(const Dataset &card)
{
    return card.state() == Dataset::State::Insert ? CardRecord::New : CardRecord::Stored;
}

} // namespace

// The order of the members matters. `editing` refers to `lists`, and `pages` refers to `details`
// and `editing`; members are destroyed in reverse order, so each goes before what it uses. The
// five pointers stay null until MasterShow.
struct Tfcarikart2::Private
{
    explicit Private(core::Session &session)
        : qYetkili(session.DBConn)
    {
    }

    std::unique_ptr<AccountCardService> service;
    std::unique_ptr<AccountSideLists> lists;
    std::unique_ptr<AccountDetailLists> details;
    std::unique_ptr<SideListEditing> editing;
    std::unique_ptr<AccountCardPages> pages;
    /// The code the note icon was counted for.
    QString noteShown;
    /// The parent account of a contact person, for XYFIRMA.
    platform::QueryDataset qYetkili;
    framework::LookupFields parentName;
    // The parent code qYetkili was last opened for, compared in dSourceDataChange to avoid reading
    // the same parent again.
    QString parentShown;
    // Carries the user's answer from dSetBeforeDeleteCheck to dSetBeforeDelete, which does the
    // erasing.
    DocumentLinks links = DocumentLinks::Keep;
    QHash<int, QAction *> menuItems;
};

// Only connects the events and builds the menu; the service and lists behind them do not exist
// yet. No new record or save may therefore happen before MasterShow has run.
Tfcarikart2::Tfcarikart2(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fcarikart2"));
    dSet.events().onNewRecord = [this](Dataset &) { dSetNewRecord(); };
    dSet.events().beforePost = [this](Dataset &) { dSetBeforePost(); };
    for (CardMenuItem item : cardMenuItems()) {
        QAction *action = ppMenu->addAction(cardMenuCaption(item));
        action->setObjectName(cardMenuName(item));
        action->setShortcut(QKeySequence(cardMenuShortcut(item).toCombined()));
        connect(action, &QAction::triggered, this, [this, item] { framework::runControlEvent([this, item] { cardMenuClick(item); }); });
        d->menuItems.insert(int(item), action);
    }
}

Tfcarikart2::~Tfcarikart2()
{
    // The controls go before the datasets they show.
    destroyPages();
}

// This and the accessors that follow, up to sideListEditing, dereference what MasterShow creates,
// so they may be called only after it.
int Tfcarikart2::nCarNo() const
{
    return d->service->nCarNo;
}

AccountCardService &Tfcarikart2::service() const
{
    return *d->service;
}

AccountSideLists &Tfcarikart2::sideLists() const
{
    return *d->lists;
}

AccountCardPages &Tfcarikart2::pages() const
{
    return *d->pages;
}

AccountDetailLists &Tfcarikart2::detailLists() const
{
    return *d->details;
}

SideListEditing &Tfcarikart2::sideListEditing() const
{
    return *d->editing;
}

// An empty result stands for "no card", and callers use it to skip actions that need a stored
// account. While a new card is being entered it returns the code typed so far, so such callers
// test the Insert state too.
QString Tfcarikart2::cardCode() const
{
    return dSet.isActive() && !dSet.isEmpty() ? dSet.fieldByName(Kodu).asString() : QString();
}

// Prepares the form for its kind, lets the base class show it, then adds what needs the opened
// fields. The objects are created first because handlers such as loadEntryRecord and dSetNewRecord
// use them without a null check.
void Tfcarikart2::MasterShow()
{
    const AccountKind &kind = accountKind(FcCKP);
    // Takes the kind's own code back from the table, so the later comparisons with "Y" work on
    // that value.
    FcCKP = kind.CKP;
    cTblName = QStringLiteral("KART");
    objkod = kind.objkod;
    cmodul = kind.cmodul;
    if (kind.listName != cTblName)
        cLstName = kind.listName;
    setWindowTitle(kind.caption);
    // A connection given to the form wins over the session's, and the service and both sets of
    // lists share the one chosen here.
    platform::Database &db = conn ? *conn : session().DBConn;
    d->service = std::make_unique<AccountCardService>(session(), db);
    d->lists = std::make_unique<AccountSideLists>(session(), db);
    d->details = std::make_unique<AccountDetailLists>(session(), db);
    d->editing = std::make_unique<SideListEditing>(session(), *d->lists, [this] { return cardCode(); }, this);
    d->pages = std::make_unique<AccountCardPages>(
        *this, session(), dSet, *d->details, *d->editing,
        CardPageActions{.activity = [this](ActivityButton button) { activityClick(button); },
                        .newRow = [this](DetailList list) { newDetailRow(list); },
                        .openRow = [this](DetailList list) { openDetailRow(list); },
                        .deletePhone = [this] { sbkarttelsilClick(); },
                        .openRelatedCard = [this] { IlgiliCariKartClick(); },
                        .deleteSideRow = [this](SideList list) { sideRowDelete(list); },
                        .chooseCode = [this](SideList list, const QString &column) { sideCodeChoose(list, column); }});
    // A contact person's card shows its parent's name: XYFIRMA matches the card's USTKODU against
    // KODU in qYetkili and displays FIRMA. The query itself is opened later, by dSourceDataChange.
    if (FcCKP == QLatin1String("Y")) {
        d->qYetkili.setSql(QStringLiteral("SELECT KODU, FIRMA FROM KART WHERE KODU = :USTKODU"));
        d->parentName.bind({core::LookupField{&dSet, QStringLiteral("XYFIRMA"), platform::FieldType::Text, 255,
                                              QStringLiteral("Firma"), {UstKodu}, &d->qYetkili, {Kodu}, Firma}});
    }
    TfBaseFormDBM::MasterShow();
    // Attached after the base class has run, when the field can be found, and before
    // openNewRecordWith below fills in a code.
    dSet.fieldByName(Kodu).setOnChange([this](platform::Field &) { kartKODUChange(); });
    framework::setEditMask(*this, dSet, Phones, session().slot<core::Formats>().TelFormat);
    if (FcCKP == QLatin1String("Y")) {
        // The label is placed by the edit for USTKODU, 8 pixels to its right: an edit at x 100
        // with width 120 puts it at 228. A screen without that edit gets no label.
        if (QWidget *code = framework::EkranItemBul(*TabGiris1, UstKodu)) {
            QWidget *name = framework::EditorFactory(framework::EditorColors::fromSession(session()))
                                .create(framework::ControlKind::DataLabel, &dSet, QStringLiteral("XYFIRMA"), TabGiris1);
            name->setObjectName(QStringLiteral("lblXYFIRMA"));
            name->setGeometry(code->x() + code->width() + 8, code->y(), 140, code->height());
            name->show();
        }
    }
    if (QTableView *view = DBGrid1->view(listLevel())) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this] { framework::runControlEvent([this] { DBGrid1ContextMenu(); }); });
    }
    showPages();
    // Either value is enough to start a new record. With only a parent code, the new card opens
    // without a default code of its own.
    if (FDefDeger.isEmpty() && FcUstKodu.isEmpty())
        return;
    openNewRecordWith(Kodu, FDefDeger);
}

// Builds the screens, prepares the contact edits, applies the rights and sets the size. The
// screens come first, because the edits searched for below are created by them.
void Tfcarikart2::showPages()
{
    core::Session &s = session();
    d->pages->buildScreens();
    for (const char *name : {"YETKILI", "IYETKILI", "SYETKILI", "YETKIKODU"}) {
        // The contact edits may sit on the first page or on Diger, so both are searched. A name
        // not found, or found as another kind of control, fails the cast and is skipped.
        for (QWidget *page : {TabGiris1, d->pages->page(CardPage::Diger)}) {
            auto *edit = dynamic_cast<framework::TQVLDBComEdit5 *>(framework::EkranItemBul(*page, QLatin1String(name)));
            if (!edit)
                continue;
            // This one holds an authorisation code, not a contact, so it gets its own lookup and
            // neither the account filter nor the exit check.
            if (QLatin1String(name) == QLatin1String("YETKIKODU")) {
                edit->setCodeLookup(core::YetkiKoduLookupAyarla(s));
                continue;
            }
            // A contact field names a contact of this account.
            if (!edit->XlFilter().contains(QLatin1String(":KODU")))
                edit->setXlFilter(edit->XlFilter().isEmpty() ? QStringLiteral("USTKODU=:KODU")
                                                             : QLatin1Char('(') + edit->XlFilter() + QStringLiteral(") AND USTKODU=:KODU"));
            // The filter above now limits the edit to this account's contacts. A filter A OR B
            // becomes (A OR B) AND USTKODU=:KODU; without the brackets the account condition would
            // bind to B alone. A filter already naming :KODU is left as designed.
            edit->setOnExit([this, edit] { YetkiliOnExit(edit); });
        }
    }
    // Rights are asked silently, since merely opening the card should not raise a message for each
    // one the user lacks.
    CardRights rights;
    for (const QString &menu : cardMenuRightsAsked()) {
        if (core::MenuYetkisi(s, menu, core::Notify::Silent))
            rights.menus << menu;
    }
    for (const QString &action : cardActionRightsAsked()) {
        if (core::IslemYetkisi(s, cmodul, action, core::Notify::Silent))
            rights.actions << action;
    }
    const CardVisibility visibility = cardVisibility(FcCKP, rights);
    d->pages->apply(visibility);
    for (CardMenuItem item : cardMenuItems())
        menuItem(item)->setVisible(visibility.shows(item));
    // Only enlarges: a form of 900 by 800 becomes 1000 by 800. The panel is placed afterwards,
    // when the size is settled.
    resize(qMax(width(), 1000), qMax(height(), 760));
    d->pages->placePanel();
    d->pages->enableNewDocuments(dSet.state() != Dataset::State::Insert);
    // Without a list tab the card stands on its record at once, so its details are read now.
    // Otherwise they are read when loadEntryRecord brings a record to the entry page.
    if (!listTabVisible()) {
        Detay_Refresh();
        updateNoteIcon();
    }
}

// Passes USTKODU to the change handler by hand, so that a contact person's parent name follows the
// record just loaded. If the field is missing, the handler gets null and does only its note check.
void Tfcarikart2::loadEntryRecord()
{
    TfBaseFormDBM::loadEntryRecord();
    Detay_Refresh();
    dSourceDataChange(dSet.findField(UstKodu));
}

// Remembers the code even when it has no notes, so dSourceDataChange does not count again until
// the code changes.
void Tfcarikart2::updateNoteIcon()
{
    const QString kodu = cardCode();
    d->noteShown = kodu;
    d->pages->imgNotYaz()->setVisible(!kodu.isEmpty() && core::countNoteLines(session(), {kodu, {}}) > 0);
}

// Selects twice on purpose. The activity page comes first as a fallback, then the start page from
// the settings; a page that is hidden or not among the detail tabs is passed over, leaving the
// earlier selection in place.
void Tfcarikart2::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    QTabWidget *detail = d->pages->PageDetay();
    const auto select = [detail](QWidget *page) {
        const int index = detail->indexOf(page);
        if (index >= 0 && detail->isTabVisible(index))
            detail->setCurrentIndex(index);
    };
    select(d->pages->page(CardPage::Aktivite));
    select(d->pages->page(parameters::CardStartPage.read(session())));
}

// State changes can arrive before MasterShow has made the pages, hence the test. New documents
// stay disabled while the card itself has not been saved.
void Tfcarikart2::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    if (d->pages)
        d->pages->enableNewDocuments(dSet.state() != Dataset::State::Insert);
}

void Tfcarikart2::FormResize()
{
    TfBaseFormDBM::FormResize();
    if (d->pages)
        d->pages->placePanel();
}

// Reads the detail lists for the current card, all with the code taken once at the start. It runs
// after loading, starting or cancelling a record, so the pages do not keep another card's rows.
void Tfcarikart2::Detay_Refresh()
{
    const QString kodu = cardCode();
    const auto read = [this, &kodu](DetailList list) { d->details->refresh(list, kodu); };
    read(DetailList::Adresler);
    read(DetailList::Aktivite);
    read(DetailList::Kisiler);
    read(DetailList::Kisit);
    belge_refresh();
    if (dSet.isActive())
        read(DetailList::Teknikt);
    read(DetailList::Teklif);
    Firsat_Refresh();
    read(DetailList::Siparis);
    read(DetailList::Sikayet);
    read(DetailList::BTakip);
    // The lists edited in memory are loaded with the same code, which after a cancel puts them
    // back in step with the card.
    d->lists->load(kodu);
    read(DetailList::DigerTelefon);
    read(DetailList::KartRL);
    uyari_refresh();
}

void Tfcarikart2::Sikayet_Refresh(double refno)
{
    d->details->refresh(DetailList::Sikayet, cardCode(), QStringLiteral("REFNO"), refno);
}

void Tfcarikart2::Aktivite_Refresh()
{
    d->details->refresh(DetailList::Aktivite, cardCode());
}

// With no name given, the field name is emptied as well, so refresh is not asked to look for a
// blank FIRMA.
void Tfcarikart2::Kisiler_Refresh(const QString &firma)
{
    d->details->refresh(DetailList::Kisiler, cardCode(), firma.isEmpty() ? QString() : Firma, firma);
}

void Tfcarikart2::Adresler_Refresh()
{
    d->details->refresh(DetailList::Adresler, cardCode());
}

// Moves the cursor only and does not read the list again, so an address added since the last read
// needs Adresler_Refresh first.
void Tfcarikart2::locateAddress(const QString &adresKod)
{
    platform::QueryDataset &addresses = d->details->dataset(DetailList::Adresler);
    if (addresses.isActive() && !adresKod.isEmpty())
        addresses.locate(QStringLiteral("ADRESKOD"), adresKod);
}

void Tfcarikart2::CarikartRL_Refresh()
{
    d->details->refresh(DetailList::KartRL, cardCode());
}

void Tfcarikart2::Kisit_Refresh()
{
    d->details->refresh(DetailList::Kisit, cardCode());
}

void Tfcarikart2::Teklif_Refresh()
{
    d->details->refresh(DetailList::Teklif, cardCode());
}

void Tfcarikart2::Firsat_Refresh()
{
    d->details->refresh(DetailList::Firsat, cardCode());
}

void Tfcarikart2::Siparis_Refresh()
{
    d->details->refresh(DetailList::Siparis, cardCode());
}

void Tfcarikart2::uyari_refresh()
{
    // The reminder panel comes with the reminders; until then there is nothing to read.
}

void Tfcarikart2::belge_refresh()
{
    d->pages->DokYonet1()->Dokuman_Refresh();
}

void Tfcarikart2::digertelefon_refresh()
{
    d->details->refresh(DetailList::DigerTelefon, cardCode());
}

// Called back when an account card opened from here closes. The contacts are read again with that
// card's name; its code is not needed.
void Tfcarikart2::accountCardClosed(const QString &, const QString &firma)
{
    Kisiler_Refresh(firma);
}

// Passes this card as the sending form, which is how a card opened from it can find it again when
// closing.
void Tfcarikart2::openDetail(const DetailOpening &opening)
{
    runDetailOpening(session(), opening, this);
}

CardContext Tfcarikart2::cardContext() const
{
    return {cardCode(), cmodul, session().Bugun};
}

void Tfcarikart2::newDetailRow(DetailList list)
{
    // A list's rows belong to a stored account.
    if (dSet.state() == Dataset::State::Insert || cardCode().isEmpty())
        return;
    // A list that has no new rows gives no opening, and the click then does nothing.
    if (const std::optional<DetailOpening> opening = newDetailOpening(list, cardContext()))
        openDetail(*opening);
}

void Tfcarikart2::openDetailRow(DetailList list)
{
    if (const std::optional<DetailOpening> opening = openDetailOpening(list, d->details->dataset(list), cardContext()))
        openDetail(*opening);
}

// The phones are read again only when deleteFurtherPhone reports a deletion; otherwise the list
// and its cursor are left alone.
void Tfcarikart2::sbkarttelsilClick()
{
    platform::QueryDataset &phones = d->details->dataset(DetailList::DigerTelefon);
    if (!phones.isActive() || phones.isEmpty())
        return;
    if (deleteFurtherPhone(session(), cmodul, phones.fieldByName(QStringLiteral("REFNO")).asFloat()))
        digertelefon_refresh();
}

void Tfcarikart2::IlgiliCariKartClick()
{
    platform::QueryDataset &related = d->details->dataset(DetailList::KartRL);
    if (!related.isActive() || related.isEmpty())
        return;
    const QString koduRl = related.fieldByName(QStringLiteral("KODURL")).asString();
    // The kind of the other account is looked up in KART by its code, because it decides which
    // card is opened.
    const QString ckp = core::DegerAl(session(), QStringLiteral("KART"), QStringLiteral("CKP"), SqlCondition::equals(Kodu, koduRl));
    openDetail(relatedCardOpening(ckp, koduRl));
}

void Tfcarikart2::sideRowDelete(SideList list)
{
    d->editing->deleteRow(list, cmodul);
}

void Tfcarikart2::sideCodeChoose(SideList list, const QString &column)
{
    d->editing->chooseCode(list, column);
}

// The constructor adds an action for each item of cardMenuItems, so the lookup finds one for each
// of them; an unknown number would give nullptr.
QAction *Tfcarikart2::menuItem(CardMenuItem item) const
{
    return d->menuItems.value(int(item));
}

// Notes and conversions are handled before the test for an open dataset because they make their
// own, stricter checks. The other items become an opening or, when cardMenuOpening gives none, do
// nothing.
void Tfcarikart2::cardMenuClick(CardMenuItem item)
{
    if (item == CardMenuItem::Notlar) {
        NotlarClick();
        return;
    }
    if (!conversionKind(item).isEmpty()) {
        kindConversionClick(item);
        return;
    }
    if (!dSet.isActive())
        return;
    if (const std::optional<DetailOpening> opening = cardMenuOpening(item, dSet, cmodul)) {
        openDetail(*opening);
        // The document list is read again once the opener has returned, so that a document added
        // there shows up.
        if (item == CardMenuItem::WordDokumu)
            belge_refresh();
    }
}

void Tfcarikart2::NotlarClick()
{
    const QString kodu = cardCode();
    if (dSet.state() == Dataset::State::Insert || kodu.isEmpty())
        return;
    framework::NotDuzenle(session(), QStringLiteral("Cari Kart"), kodu, kodu, QString());
    // The card's code has not changed, so dSourceDataChange would not count the notes again; it
    // has to be done here.
    updateNoteIcon();
}

// Changes the card's kind and saves it in one step. Unsaved changes are refused beforehand, so the
// save carries the conversion alone and a refusal can be undone by restoring two fields.
void Tfcarikart2::kindConversionClick(CardMenuItem item)
{
    // The entry page edits its record from the start: only a change is unsaved.
    if (dSet.state() == Dataset::State::Insert || hasChanges()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    if (!dSet.isActive() || dSet.isEmpty())
        return;
    if (core::MesajGoster(kindConversionQuestion(item), QString(), core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    if (!dSet.isEditing())
        dSet.edit();
    platform::Field &ckp = dSet.fieldByName(QStringLiteral("CKP"));
    platform::Field &since = dSet.fieldByName(QStringLiteral("RECGECTAR"));
    // Kept from before the conversion, so the kind and its date can be put back if the save is
    // refused.
    const QVariant kind = ckp.value();
    const QVariant date = since.value();
    convertKind(dSet, item, session().Bugun);
    try {
        btnpostClick();
    } catch (const platform::Abort &) {
        // Refused by a check of the save: the card stays as it was, in edit.
        ckp.setValue(kind);
        since.setValue(date);
        // Passed on after the restore, so the caller still learns that the action was stopped and
        // the card is not left as after a successful save.
        throw;
    }
    // The save has read the list again; the card leaves the record as "Çıkış" does.
    TfBaseFormDB::btnCikisClick();
}

void Tfcarikart2::activityClick(ActivityButton button)
{
    switch (button) {
    case ActivityButton::Rapor:
        sbAktiviteRapClick();
        break;
    case ActivityButton::Sms:
        sbSMSGonderClick();
        break;
    case ActivityButton::Faks:
        sbFaxEkleClick();
        break;
    case ActivityButton::Email:
        sbEmailEkleClick();
        break;
    }
}

void Tfcarikart2::sbAktiviteRapClick()
{
    const QString kodu = cardCode();
    if (kodu.isEmpty())
        return;
    framework::showReportPreview(activityReportPages(readActivityReport(session(), kodu), platform::civilNow()),
                                 framework::PreviewMode::NonModal);
}

void Tfcarikart2::sbSMSGonderClick()
{
    if (!dSet.isActive() || dSet.isEmpty())
        return;
    // For the SMS channel the recipients' aAdresler hold phone numbers, which is why they are
    // passed below as aTelefonlar.
    const messaging::AliciListesi recipients = cardRecipients(conn ? *conn : session().DBConn, dSet, RecipientChannel::Sms);
    openDetail({.opener = QStringLiteral("sendsmsAc"),
                .lyeni = false,
                .csorgu = {},
                .cActivePage = {},
                .extras = {{QStringLiteral("aKodlar"), recipients.aKodlar},
                           {QStringLiteral("aAdlar"), recipients.aAdlar},
                           {QStringLiteral("aTelefonlar"), recipients.aAdresler},
                           {QStringLiteral("cKartTipi"), QStringLiteral("K")},
                           {QStringLiteral("lKapat"), false}}});
}

void Tfcarikart2::sbFaxEkleClick()
{
    if (dSet.state() == Dataset::State::Insert || cardCode().isEmpty())
        return;
    // The activity list is read again only when a number above zero comes back; other results
    // leave it unchanged.
    if (recordFaxActivity(session(), cardCode()) > 0)
        Aktivite_Refresh();
}

void Tfcarikart2::sbEmailEkleClick()
{
    if (!dSet.isActive() || dSet.isEmpty())
        return;
    messaging::MailRequest request;
    request.recipients = cardRecipients(conn ? *conn : session().DBConn, dSet, RecipientChannel::Mail);
    messaging::MailGonder(session(), request);
}

void Tfcarikart2::DBGrid1ContextMenu()
{
    session().registry().part<framework::LookupTables>().openBalanceWindow(session(), QStringLiteral("KART"), qry());
}

// Only NoAccount sends the focus back to the edit. After Exists, Kept or Opened the user may move
// on, so a code without a contact can remain in the field. An edit not bound to a field is
// ignored.
void Tfcarikart2::YetkiliOnExit(QWidget *edit)
{
    auto *lookup = dynamic_cast<framework::TQVLDBComEdit5 *>(edit);
    if (!lookup || !lookup->link().field())
        return;
    const framework::LookupSettings &settings = lookup->lookupSettings();
    const ContactCodeCheck result =
        YetkiliKodKontrol(session(), {settings.filterDesign, settings.table, settings.filter}, &dSet,
                          lookup->link().field()->asString(), this);
    if (result == ContactCodeCheck::NoAccount)
        lookup->setFocus();
}

// The base class gets the key first, and nothing is done if it has consumed it. The in-memory
// lists are handled before the detail lists, and a key pressed in one of them never reaches the
// rules further down.
void Tfcarikart2::controlKeyDown(QWidget &control, QKeyEvent &key, bool &consumed)
{
    TfBaseFormDBM::controlKeyDown(control, key, consumed);
    if (consumed || !d->pages)
        return;
    const bool ctrlDelete = key.key() == Qt::Key_Delete && key.modifiers().testFlag(Qt::ControlModifier);
    if (const std::optional<SideList> side = d->pages->sideListOf(&control)) {
        if (ctrlDelete) {
            sideRowDelete(*side);
            consumed = true;
        } else if (key.key() == Qt::Key_F6) {
            const QString column = d->pages->currentSideColumn(*side);
            // F6 is consumed only on a column that has a lookup; on other columns it stays free
            // for whoever handles it next.
            if (SideListEditing::hasLookup(*side, column)) {
                sideCodeChoose(*side, column);
                consumed = true;
            }
        }
        return;
    }
    const std::optional<DetailList> list = d->pages->listOf(&control);
    // An empty optional equals no list, so a control outside the detail lists fails both tests and
    // `*list` is read only when it holds a value.
    if (list == DetailList::DigerTelefon && ctrlDelete) {
        sbkarttelsilClick();
        consumed = true;
    } else if (list == DetailList::Teknikt && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
        openDetailRow(*list);
        consumed = true;
    }
}

// Keeps the note icon and a contact person's parent name in step with the data. A null field is
// treated as a change that may concern the code, while the parent name reacts to USTKODU alone.
void Tfcarikart2::dSourceDataChange(const platform::Field *field)
{
    TfBaseFormDBM::dSourceDataChange(field);
    // Comparing with the code last counted avoids a query for each change that leaves the code as
    // it was.
    if (d->pages && (!field || field->name() == Kodu) && cardCode() != d->noteShown)
        updateNoteIcon();
    if (FcCKP != QLatin1String("Y") || !field || field->name() != UstKodu)
        return;
    const QString parent = field->asString();
    // Two contacts of the same parent, shown one after the other, need a single read: the second
    // finds the same code and an open query. The query is still opened when the code matches but
    // it is not active.
    if (parent == d->parentShown && d->qYetkili.isActive())
        return;
    d->parentShown = parent;
    d->qYetkili.close();
    d->qYetkili.setParams({{UstKodu, parent}});
    d->qYetkili.open();
}

// The defaults go in first, because Detay_Refresh takes the card's code from the record they fill.
void Tfcarikart2::dSetNewRecord()
{
    d->service->newRecordDefaults(dSet, FcCKP, FcUstKodu);
    Detay_Refresh();
}

void Tfcarikart2::kartKODUChange()
{
    // A code the buffer is filled with is the card's, not one typed.
    if (TempWorking() || dSet.state() != Dataset::State::Insert)
        return;
    platform::Field &code = dSet.fieldByName(Kodu);
    // The field's size goes along with the typed code. When no numbered code comes back, the typed
    // one stays as it is.
    if (const std::optional<QString> numbered = d->service->numberedCode(code.asString(), code.size()))
        code.setValue(*numbered);
}

// The mask's literals are removed before the check, so both the check and the write that follows
// see the bare phone numbers. A refusal leaves here as an exception, before writeSave has run.
void Tfcarikart2::dSetBeforePostCheck()
{
    framework::clearMaskLiterals(dSet, Phones);
    d->service->checkSave(dSet, *d->lists, cardRecord(dSet), this);
}

// Runs from the beforePost event, while the dataset can still tell a new card from a stored one.
void Tfcarikart2::dSetBeforePost()
{
    d->service->writeSave(dSet, *d->lists, cardRecord(dSet));
}

// Locks the record, lets the service refuse the deletion, and only then asks about the document
// links, so the user is not questioned about a card that cannot go. On success the lock is kept
// for the deletion itself.
void Tfcarikart2::dSetBeforeDeleteCheck()
{
    // Held from here to the deletion, so the guards count what the deletion sees.
    const bool locked = editor().holdsLock();
    if (!editor().lock())
        throw platform::Abort();
    try {
        d->service->checkErase(dSet.fieldByName(Kodu).asString());
    } catch (...) {
        // Releases only a lock taken here. One the editor already held, for instance from an edit
        // in progress, stays with it.
        if (!locked)
            editor().unlock();
        throw;
    }
    d->links = core::MesajGoster(messages::DeleteDocumentLinks, Attention, core::MesajTipi::EvetHayir)
                       == core::mesajSonucu::Evet
                   ? DocumentLinks::Remove
                   : DocumentLinks::Keep;
}

// Linked rows are erased while the card's row still exists, since its code is needed to find them.
void Tfcarikart2::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    d->service->eraseLinkedRows(dSet.fieldByName(Kodu).asString(), d->links);
}

void Tfcarikart2::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    Detay_Refresh();
}

void Tfcarikart2::FormClose(QCloseEvent &event)
{
    // Code and name are read before the base class closes the form, after which the record may no
    // longer be available.
    const bool shown = dSet.isActive() && !dSet.isEmpty();
    const QString kodu = shown ? dSet.fieldByName(Kodu).asString() : QString();
    const QString firma = shown ? dSet.fieldByName(Firma).asString() : QString();
    TfBaseFormDBM::FormClose(event);
    // Null when the card has no sender or the sender does not want to be told; then nothing is
    // reported.
    AccountCardWatcher *watcher = framework::senderFormAs<AccountCardWatcher>(FSenderForm);
    if (!watcher)
        return;
    // The card closes whatever its opener makes of it.
    try {
        watcher->accountCardClosed(kodu, firma);
    } catch (...) {
    }
}

AccountCardOpening AccountCardOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(AccountCardOpening{.cCKP = a.text(u"cCKP"_s),
                                        .lsorgu = call.lsorgu,
                                        .lyeni = call.lyeni,
                                        .lCkpFiltre = a.flag(u"lCkpFiltre"_s),
                                        .csorgu = call.csorgu,
                                        .cActivePage = call.cActivePage,
                                        .cDefDeger = a.text(u"cDefDeger"_s),
                                        .cUstKodu = a.text(u"cUstKodu"_s),
                                        .SenderForm = call.sender});
}

// Opens an account card and returns it, or nullptr when the user cancels the filter or the code is
// not found. Both exits come before the form is created, so neither leaves a window behind.
Tfcarikart2 *carikart2Ac(core::Session &session, const AccountCardOpening &opening)
{
    const AccountKind &kind = accountKind(opening.cCKP);
    SqlCondition csorgu = opening.csorgu;
    // Each condition is joined with AND, so the caller's own query can only be narrowed: first to
    // the kind when that is asked for, then by the user's authorisation filter.
    if (opening.lCkpFiltre)
        csorgu = csorgu && SqlCondition::equals(QStringLiteral("CKP"), kind.CKP);
    csorgu = csorgu && core::YetkiKoduFiltre(session, QString());
    const framework::CardFilter filter = framework::askCardFilter(session, opening.lsorgu, QStringLiteral("KART"), kind.caption);
    if (filter.cancelled())
        return nullptr;
    // Only a card opened straight on page "1" is tested for an existing row. The test uses the
    // narrowed condition, so a card outside the user's authorisation is reported as not found too.
    if (opening.cActivePage == QLatin1String("1")
        && core::DegerAl(session, QStringLiteral("KART"), Kodu, csorgu).isEmpty()) {
        core::UyariGoster(messages::CodeNotFound);
        return nullptr;
    }
    auto *form = new Tfcarikart2(session);
    framework::openChildWindow(form);
    framework::prepareCard(*form, opening.lsorgu, opening.lyeni, csorgu, filter);
    // These fields must be set before MasterShow, which reads the kind to choose its tables and
    // the default and parent codes to decide whether to start a new record.
    form->FSenderForm = opening.SenderForm;
    form->FcCKP = kind.CKP;
    form->cActivePage = opening.cActivePage;
    form->FDefDeger = opening.cDefDeger;
    form->FcUstKodu = opening.cUstKodu;
    form->MasterShow();
    return form;
}

} // namespace vexa::accounts
