/*
 * Runs the card that edits the KARTADRES rows of one account. kartadresAc builds the row condition
 * and hands account, default code and opener to the form; MasterShow then selects the rows and may
 * start a new one, which the onNewRecord handler fills from cKodu. Saving and deleting pass
 * through the dSetBefore handlers, where an Abort stops the operation. On closing, the opener's
 * address list is refreshed and placed on the address last shown.
 */
#include "framework/definitions/tfkartadres.h"

#include "core/dictionary/sqlliterals.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/eventlog.h"
#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/definitions/addresslistowner.h"
#include "framework/definitions/editmask.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/windowhost.h"
#include "framework/frameworkparameters.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace vexa::framework {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Kodu = QStringLiteral("KODU");
const QString AdresKod = QStringLiteral("ADRESKOD");
// MasterShow masks these fields and dSetBeforePostCheck strips their bare literals. Both use this
// one list, because a field that was masked but not stripped would be stored as "()   ".
const QStringList Telephones = {QStringLiteral("TELEFON"), QStringLiteral("TELEFON2"), QStringLiteral("FAX"),
                                QStringLiteral("CEPTEL")};

} // namespace

Tfkartadres::Tfkartadres(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , m_kartadres(std::make_unique<platform::QueryDataset>(session.DBConn))
{
    setObjectName(QStringLiteral("fkartadres"));
    setWindowTitle(QStringLiteral("Adresler"));
    setTable(*m_kartadres, QStringLiteral("kartadres"), QStringLiteral("dbo.KARTADRES"));
    // The handler reads cKodu when a row is started, not when the card is built, so the account
    // must be set before the first new record. It needs this->session() because the plain name
    // means the constructor's parameter here, which is not captured.
    m_kartadres->events().onNewRecord = [this](Dataset &row) {
        row.fieldByName(Kodu).setValue(cKodu);
        row.fieldByName(QStringLiteral("SEHIR")).setValue(parameters::DefaultCity.read(this->session()));
    };
}

Tfkartadres::~Tfkartadres()
{
    // The pages go first, while m_kartadres still exists. Left to the QWidget base they would be
    // deleted after the members, with their edits linked to a dataset already gone.
    destroyPages();
}

void Tfkartadres::MasterShow()
{
    objkod = QStringLiteral("0140");
    cmodul = QStringLiteral("M_TNM_KARTADRES");
    // The table holds the rows the list may show, an account's addresses.
    if (!m_kartadres->isActive())
        m_kartadres->setSql(QStringLiteral("SELECT * FROM KARTADRES") + csorgu.where(), csorgu.params());
    TForm1::MasterShow();
    setEditMask(*this, *m_kartadres, Telephones, session().slot<core::Formats>().TelFormat);
    if (DefDeger.isEmpty())
        return;
    // In new-record mode the base has started the row (unless the right to
    // it was refused); over the list the default starts one.
    if (!lyeni)
        TfBaseFormDB::btnyeniClick();
    // The state is tested because a refused new record leaves the dataset outside Insert; without
    // the test the default code would be written to an existing address.
    if (m_kartadres->state() == Dataset::State::Insert)
        m_kartadres->fieldByName(AdresKod).setText(DefDeger);
}

void Tfkartadres::FormClose(QCloseEvent &event)
{
    // Read before the base handler runs, while the closing card's current row is still at hand. An
    // inactive dataset gives an empty code.
    const QString adresKod = m_kartadres->isActive() ? m_kartadres->fieldByName(AdresKod).asString() : QString();
    TForm1::FormClose(event);
    AddressListOwner *owner = senderFormAs<AddressListOwner>(SenderForm);
    if (!owner)
        return;
    // The card closes whatever its owner's list makes of it.
    try {
        // The list is reloaded before the address is looked up, so that one just added can be
        // found. If the reload throws, the lookup is skipped.
        owner->Adresler_Refresh();
        owner->locateAddress(adresKod);
    } catch (...) {
    }
}

void Tfkartadres::dSetBeforePostCheck()
{
    Dataset &row = *m_kartadres;
    if (row.fieldByName(Kodu).asString().trimmed().isEmpty()) {
        core::UyariGoster(QStringLiteral("Eksik bilgi"));
        throw platform::Abort();
    }
    const QString semt = row.fieldByName(QStringLiteral("SEMT")).asString();
    // A blank SEMT passes without a lookup. A filled one must exist together with the row's SEHIR,
    // so the same SEMT known only under another city is refused.
    if (!semt.trimmed().isEmpty()) {
        const QString sehir = row.fieldByName(QStringLiteral("SEHIR")).asString();
        // Missing, it is not saved, even when its card was opened.
        if (core::KodKontrol(session(), QStringLiteral("SEMT"), QStringLiteral("SEMT"),
                             SqlCondition::equals(QStringLiteral("SEHIR"), sehir), sehir, this, core::CodeCheck::MustExist,
                             semt)
            == core::CodeCheckResult::Missing)
            throw platform::Abort();
    }
    // Reached only when both checks have passed; an Abort above leaves the telephones and AKTAR2
    // as they were.
    clearMaskLiterals(row, Telephones);
    row.fieldByName(QStringLiteral("AKTAR2")).clear();
}

void Tfkartadres::dSetBeforeDelete()
{
    // The base handler comes first, so that if it throws no deletion is logged. The entry is
    // written before the row goes, while its fields can still be read; for account 120 and address
    // 2 the last text is ",Müş.K: 120,Ad.No: 2".
    TForm1::dSetBeforeDelete();
    const platform::Field &kodu = m_kartadres->fieldByName(Kodu);
    const platform::Field &adresKod = m_kartadres->fieldByName(AdresKod);
    // The event log keeps the record's key as the text of a condition.
    core::LogBilgiYaz(session(), QStringLiteral("KARTADRES"), QStringLiteral("D"),
                      Kodu + QLatin1Char('=') + core::AlanSqlDeger(kodu) + QLatin1String(" AND ") + AdresKod
                          + QLatin1Char('=') + core::AlanSqlDeger(adresKod),
                      QString(), QStringLiteral(",Müş.K: ") + kodu.asString() + QStringLiteral(",Ad.No: ") + adresKod.asString());
}

AccountAddressOpening AccountAddressOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // Only cKodu and DefDeger are looked up by name; the other values are members of the call
    // itself. Both lookups are finished before checked runs, since they are part of its argument.
    return a.checked(AccountAddressOpening{.lsorgu = call.lsorgu,
                                           .lyeni = call.lyeni,
                                           .csorgu = call.csorgu,
                                           .cKodu = a.text(u"cKodu"_s),
                                           .DefDeger = a.text(u"DefDeger"_s),
                                           .cActivePage = call.cActivePage,
                                           .SenderForm = call.sender});
}

Tfkartadres *kartadresAc(core::Session &session, const AccountAddressOpening &opening)
{
    const QString &kodu = opening.cKodu;
    const SqlCondition condition
        = kodu.trimmed().isEmpty() ? opening.csorgu : opening.csorgu && SqlCondition::equals(Kodu, kodu);
    return openCard<Tfkartadres>(session, QStringLiteral("KARTADRES"), QStringLiteral("Adresler"), opening.lsorgu,
                                 opening.lyeni, condition, [&](Tfkartadres &form) {
                                     form.SenderForm = opening.SenderForm;
                                     form.cKodu = kodu;
                                     form.DefDeger = opening.DefDeger;
                                     form.cActivePage = opening.cActivePage;
                                 });
}

} // namespace vexa::framework
