/*
 * Drives four address cards from one class and a constant description of each kind. An opener
 * passes the kind's table and filter title to openCard and hands over the default value; the
 * card's constructor takes the same description, and MasterShow applies it to the base form and
 * then fills a new record from the default. Saving and deleting both pass the code change
 * permission first.
 */
#include "framework/codelists/addresscards.h"

#include "framework/codelists/codechangepermission.h"
#include "framework/forms/cardopening.h"
#include "framework/frameworkparameters.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

namespace vexa::framework {

using platform::Dataset;
using Default = AddressCardKind::Default;

namespace {

// Each table's code column is named after the table.
const AddressCardKind &countries()
{
    // The firm's country is not prefilled here: ULKE is this table's own code column, so it would
    // become the new record's code.
    static const AddressCardKind kind{QStringLiteral("ULKE"), QStringLiteral("M_TNM_ULKE"), QStringLiteral("0913"),
                                      QStringLiteral("Ülke"), Default::Whole, false, QStringLiteral("Şehir Kodları")};
    return kind;
}

const AddressCardKind &cities()
{
    static const AddressCardKind kind{QStringLiteral("SEHIR"), QStringLiteral("M_TNM_SEHIR"), QStringLiteral("0909"),
                                      QStringLiteral("Şehir"), Default::Whole, true, QStringLiteral("Şehir Kodları")};
    return kind;
}

const AddressCardKind &districts()
{
    // The empty caption leaves the window title as the base form sets it.
    static const AddressCardKind kind{QStringLiteral("ILCE"), QStringLiteral("M_TNM_ILCE"), QStringLiteral("0912"),
                                      QStringLiteral("İlçe"), Default::CodeAndCity, true, QString()};
    return kind;
}

const AddressCardKind &neighbourhoods()
{
    static const AddressCardKind kind{QStringLiteral("SEMT"), QStringLiteral("M_TNM_SEMT"), QStringLiteral("0910"),
                                      QStringLiteral("Semt"), Default::CodeAndCity, true, QString()};
    return kind;
}

template<typename Card>
Card *openAddressCard(core::Session &session, const AddressCardKind &kind, const CodeCardOpening &opening)
{
    // DefDeger is handed over by the callback; it must be on the form before MasterShow, which
    // reads it.
    return openCard<Card>(session, kind.table, kind.filterTitle, opening.lsorgu, opening.lyeni, opening.csorgu,
                          [&](Card &form) { form.DefDeger = opening.DefDeger; });
}

} // namespace

AddressCard::AddressCard(core::Session &session, AddressCardKind kind, const QString &name, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , m_kind(std::move(kind))
{
    setObjectName(name);
    if (m_kind.inFirmCountry)
        dSet.events().onNewRecord = [this](Dataset &record) {
            // A record without this column is left as it is.
            if (platform::Field *country = record.findField(QStringLiteral("ULKE")))
                country->setValue(parameters::DefaultCountry.read(this->session()));
        };
}

void AddressCard::MasterShow()
{
    // Set before the base's MasterShow, so that it runs with this card's table, module and screen.
    cTblName = m_kind.table;
    cmodul = m_kind.module;
    objkod = m_kind.screen;
    TfBaseFormDBM::MasterShow();
    // Follows the base's MasterShow, so this caption replaces a title set there.
    if (!m_kind.caption.isEmpty())
        setWindowTitle(m_kind.caption);
    if (DefDeger.isEmpty())
        return;
    // The entry page is shown for an existing record too; only the filling below is limited to new
    // ones.
    SayfaGec(TabSheet1, true);
    // Only a new record takes it: an existing row keeps its code.
    if (dSet.state() != Dataset::State::Insert)
        return;
    // For "KADIKOY;34" the separator is at 7, giving the code "KADIKOY" and the city "34". Only
    // the first ";" splits, so "A;B;C" gives the city "B;C", and "A;" writes an empty city.
    // Without a ";", or for a kind that reads the whole text, the position is -1: all of it
    // becomes the code and SEHIR is not touched.
    const qsizetype city = m_kind.defaultValue == Default::CodeAndCity ? DefDeger.indexOf(QLatin1Char(';')) : -1;
    dSet.fieldByName(m_kind.table).setText(city < 0 ? DefDeger : DefDeger.left(city));
    if (city >= 0)
        dSet.fieldByName(QStringLiteral("SEHIR")).setText(DefDeger.mid(city + 1));
}

void AddressCard::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    // Runs after the base's own checks. No result is read here, so a refusal can stop the post
    // only by throwing.
    requireCodeChangeAllowed(session());
}

void AddressCard::btniptalClick()
{
    // Told before the delete is asked for.
    requireCodeChangeAllowed(session());
    TfBaseFormDBM::btniptalClick();
}

TfUlke::TfUlke(core::Session &session, QWidget *parent)
    : AddressCard(session, countries(), QStringLiteral("fUlke"), parent)
{
}

TfSehir::TfSehir(core::Session &session, QWidget *parent)
    : AddressCard(session, cities(), QStringLiteral("fSehir"), parent)
{
}

Tfilce::Tfilce(core::Session &session, QWidget *parent)
    : AddressCard(session, districts(), QStringLiteral("filce"), parent)
{
}

Tfsemt::Tfsemt(core::Session &session, QWidget *parent)
    : AddressCard(session, neighbourhoods(), QStringLiteral("fsemt"), parent)
{
}

// Opener and constructor both take countries(), so the filter dialog and the card work on the same
// table; the other three pairs follow the same pattern.
TfUlke *ulkeAc(core::Session &session, const CodeCardOpening &opening)
{
    return openAddressCard<TfUlke>(session, countries(), opening);
}

TfSehir *sehirAc(core::Session &session, const CodeCardOpening &opening)
{
    return openAddressCard<TfSehir>(session, cities(), opening);
}

Tfilce *ilceAc(core::Session &session, const CodeCardOpening &opening)
{
    return openAddressCard<Tfilce>(session, districts(), opening);
}

Tfsemt *semtAc(core::Session &session, const CodeCardOpening &opening)
{
    return openAddressCard<Tfsemt>(session, neighbourhoods(), opening);
}

} // namespace vexa::framework
