#include "accounts/card/tfcarikart2.h"

#include "accounts/card/accountcardservice.h"
#include "accounts/card/accountcardwatcher.h"
#include "accounts/card/accountkinds.h"
#include "accounts/card/accountsidelists.h"
#include "core/dictionary/valuelookup.h"
#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/definitions/editmask.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/lookupfields.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QWidget>

namespace vexa::accounts {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Kodu = QStringLiteral("KODU");
const QString UstKodu = QStringLiteral("USTKODU");
const QString Firma = QStringLiteral("FIRMA");
const QString Attention = QStringLiteral("Dikkat");
const QStringList Phones = {QStringLiteral("TELEFON"), QStringLiteral("TELEFON2"), QStringLiteral("CEPTEL"),
                            QStringLiteral("CEPTEL2"), QStringLiteral("FAX")};

/// The watcher of the window that opened the card: the sender itself or the
/// window of the widget that was.
AccountCardWatcher *watcherOf(QObject *sender)
{
    if (auto *watcher = dynamic_cast<AccountCardWatcher *>(sender))
        return watcher;
    const auto *widget = qobject_cast<QWidget *>(sender);
    return widget ? dynamic_cast<AccountCardWatcher *>(widget->window()) : nullptr;
}

CardRecord cardRecord(const Dataset &card)
{
    return card.state() == Dataset::State::Insert ? CardRecord::New : CardRecord::Stored;
}

} // namespace

struct Tfcarikart2::Private
{
    explicit Private(core::Session &session)
        : qYetkili(session.DBConn)
    {
    }

    std::unique_ptr<AccountCardService> service;
    std::unique_ptr<AccountSideLists> lists;
    /// The parent account of a contact person, for XYFIRMA.
    platform::QueryDataset qYetkili;
    framework::LookupFields parentName;
    QString parentShown;
    DocumentLinks links = DocumentLinks::Keep;
};

Tfcarikart2::Tfcarikart2(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fcarikart2"));
    dSet.events().onNewRecord = [this](Dataset &) { dSetNewRecord(); };
    dSet.events().beforePost = [this](Dataset &) { dSetBeforePost(); };
}

Tfcarikart2::~Tfcarikart2()
{
    // The controls go before the datasets they show.
    destroyPages();
}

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

void Tfcarikart2::MasterShow()
{
    const AccountKind &kind = accountKind(FcCKP);
    FcCKP = kind.CKP;
    cTblName = QStringLiteral("KART");
    objkod = kind.objkod;
    cmodul = kind.cmodul;
    if (kind.listName != cTblName)
        cLstName = kind.listName;
    setWindowTitle(kind.caption);
    platform::Database &db = conn ? *conn : session().DBConn;
    d->service = std::make_unique<AccountCardService>(session(), db);
    d->lists = std::make_unique<AccountSideLists>(session(), db);
    if (FcCKP == QLatin1String("Y")) {
        d->qYetkili.setSql(QStringLiteral("SELECT KODU, FIRMA FROM KART WHERE KODU = :USTKODU"));
        d->parentName.bind({core::LookupField{&dSet, QStringLiteral("XYFIRMA"), platform::FieldType::Text, 255,
                                              QStringLiteral("Firma"), {UstKodu}, &d->qYetkili, {Kodu}, Firma}});
    }
    TfBaseFormDBM::MasterShow();
    dSet.fieldByName(Kodu).setOnChange([this](platform::Field &) { kartKODUChange(); });
    framework::setEditMask(*this, dSet, Phones, session().slot<core::Formats>().TelFormat);
    if (FcCKP == QLatin1String("Y")) {
        if (QWidget *code = framework::EkranItemBul(*TabGiris1, UstKodu)) {
            QWidget *name = framework::EditorFactory(framework::EditorColors::fromSession(session()))
                                .create(framework::ControlKind::DataLabel, &dSet, QStringLiteral("XYFIRMA"), TabGiris1);
            name->setObjectName(QStringLiteral("lblXYFIRMA"));
            name->setGeometry(code->x() + code->width() + 8, code->y(), 140, code->height());
            name->show();
        }
    }
    if (FDefDeger.isEmpty() && FcUstKodu.isEmpty())
        return;
    SayfaGec(TabSheet1, true);
    if (dSet.state() != Dataset::State::Insert)
        TfBaseFormDB::btnyeniClick();
    // The right to a new card may have been refused.
    if (dSet.state() == Dataset::State::Insert && !FDefDeger.isEmpty())
        dSet.fieldByName(Kodu).setText(FDefDeger);
}

void Tfcarikart2::loadEntryRecord()
{
    TfBaseFormDBM::loadEntryRecord();
    d->lists->load(dSet.isActive() && !dSet.isEmpty() ? dSet.fieldByName(Kodu).asString() : QString());
    dSourceDataChange(dSet.findField(UstKodu));
}

void Tfcarikart2::dSourceDataChange(const platform::Field *field)
{
    TfBaseFormDBM::dSourceDataChange(field);
    if (FcCKP != QLatin1String("Y") || !field || field->name() != UstKodu)
        return;
    const QString parent = field->asString();
    if (parent == d->parentShown && d->qYetkili.isActive())
        return;
    d->parentShown = parent;
    d->qYetkili.close();
    d->qYetkili.setParams({{UstKodu, parent}});
    d->qYetkili.open();
}

void Tfcarikart2::dSetNewRecord()
{
    d->service->newRecordDefaults(dSet, FcCKP, FcUstKodu);
    d->lists->load(QString());
}

void Tfcarikart2::kartKODUChange()
{
    // A code the buffer is filled with is the card's, not one typed.
    if (TempWorking() || dSet.state() != Dataset::State::Insert)
        return;
    platform::Field &code = dSet.fieldByName(Kodu);
    if (const std::optional<QString> numbered = d->service->numberedCode(code.asString(), code.size()))
        code.setValue(*numbered);
}

void Tfcarikart2::dSetBeforePostCheck()
{
    framework::clearMaskLiterals(dSet, Phones);
    if (!d->service->checkSave(dSet, *d->lists, cardRecord(dSet), this))
        throw platform::Abort();
}

void Tfcarikart2::dSetBeforePost()
{
    d->service->writeSave(dSet, *d->lists, cardRecord(dSet));
}

void Tfcarikart2::dSetBeforeDeleteCheck()
{
    // Held from here to the deletion, so the guards count what the deletion sees.
    const bool locked = editor().holdsLock();
    if (!editor().lock())
        throw platform::Abort();
    if (!d->service->checkErase(dSet.fieldByName(Kodu).asString())) {
        if (!locked)
            editor().unlock();
        throw platform::Abort();
    }
    d->links = core::MesajGoster(QStringLiteral("Döküman/Belge linkleri silinsin mi?"), Attention, core::MesajTipi::EvetHayir)
                       == core::mesajSonucu::Evet
                   ? DocumentLinks::Remove
                   : DocumentLinks::Keep;
}

void Tfcarikart2::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    d->service->eraseLinkedRows(dSet.fieldByName(Kodu).asString(), d->links);
}

void Tfcarikart2::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    d->lists->load(dSet.isActive() && !dSet.isEmpty() ? dSet.fieldByName(Kodu).asString() : QString());
}

void Tfcarikart2::FormClose(QCloseEvent &event)
{
    const bool shown = dSet.isActive() && !dSet.isEmpty();
    const QString kodu = shown ? dSet.fieldByName(Kodu).asString() : QString();
    const QString firma = shown ? dSet.fieldByName(Firma).asString() : QString();
    TfBaseFormDBM::FormClose(event);
    AccountCardWatcher *watcher = watcherOf(FSenderForm);
    if (!watcher)
        return;
    // The card closes whatever its opener makes of it.
    try {
        watcher->accountCardClosed(kodu, firma);
    } catch (...) {
    }
}

Tfcarikart2 *carikart2Ac(core::Session &session, const AccountCardOpening &opening)
{
    const AccountKind &kind = accountKind(opening.cCKP);
    SqlCondition csorgu = opening.csorgu;
    if (opening.lCkpFiltre)
        csorgu = csorgu && SqlCondition::equals(QStringLiteral("CKP"), kind.CKP);
    csorgu = csorgu && core::YetkiKoduFiltre(session, QString());
    const framework::CardFilter filter = framework::askCardFilter(session, opening.lsorgu, QStringLiteral("KART"), kind.caption);
    if (filter.cancelled())
        return nullptr;
    if (opening.cActivePage == QLatin1String("1")
        && core::DegerAl(session, QStringLiteral("KART"), Kodu, csorgu).isEmpty()) {
        core::UyariGoster(QStringLiteral("Kod bulunamadı"));
        return nullptr;
    }
    auto *form = new Tfcarikart2(session);
    framework::openChildWindow(form);
    framework::prepareCard(*form, opening.lsorgu, opening.lyeni, csorgu, filter);
    form->FSenderForm = opening.SenderForm;
    form->FcCKP = kind.CKP;
    form->cActivePage = opening.cActivePage;
    form->FDefDeger = opening.cDefDeger;
    form->FcUstKodu = opening.cUstKodu;
    form->MasterShow();
    return form;
}

} // namespace vexa::accounts
