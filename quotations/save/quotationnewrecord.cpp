/*
 * Writes the starting values of a quotation header straight into the dataset row being inserted
 * and leaves the posting to the caller. The values come from the constants listed at the top, from
 * what the opener hands in, and from lookups by the session's user, parameters and day. The
 * personnel code is read once and serves both as second preparer and as key of the discount
 * lookup. The discount comes late, so that the re-total after it runs on a header whose zeros, VAT
 * and rates are already set.
 */
#include "quotations/save/quotationnewrecord.h"

#include "quotations/quotationsmessages.h"
#include "quotations/records/quotationrecords.h"
#include "quotations/save/fieldvalues.h"
#include "quotations/save/saveparameters.h"
#include "quotations/totals/quotationdatasets.h"

#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/parameters/coreparameters.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/users/personnel.h"
#include "documents/documentsparameters.h"
#include "documents/quotes/quotationapprovalstate.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/sqlcondition.h"
#include "treasury/rates/rates.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::SqlCondition;

namespace {

// These must be zeroed before the personnel discount is written: the field its parameter names may
// be one of them, and a later zero would wipe it.
const QStringList ZeroOnNewQuotation{u"TOPTUTAR"_s, u"FISKONTO"_s, u"FISKONTO2"_s, u"FISKONTO3"_s, u"FISKONTO4"_s,
                                     u"FISKONTO5"_s, u"SISKONTO"_s, u"ARATUTAR"_s, u"KDVTOP"_s,    u"GENTOP"_s,
                                     u"GENTOPC"_s,   u"KKDV"_s};
const QStringList NoOnNewQuotation{u"REVIZYON"_s, u"ONEMLI"_s, u"BAYIYONL"_s,
                                   u"TESLIMEDILDI"_s, u"COKLUADRES"_s, u"OZELISKONTO"_s, u"ISKONTOALINDI"_s,
                                   u"MALIYETREV"_s};
/// The frozen rates and the currency letters they belong to.
const std::pair<const char *, const char *> FrozenRates[] = {
    {"USDDOVKUR", "D"}, {"EURODOVKUR", "E"}, {"STERLINDOVKUR", "S"}, {"YENDOVKUR", "Y"}};

// At most two lookups. The user's own choice wins; when it is empty the user condition is dropped,
// so a template chosen by someone else can be returned. The result is empty when both lookups come
// back empty.
QString printTemplate(core::Session &s)
{
    const SqlCondition chosen = SqlCondition::equals(u"FRMNAME"_s, u"teklif"_s) && SqlCondition::equals(u"SECDIZ"_s, u"E"_s);
    const QString own = core::DegerAl(s, u"FORMPRN"_s, u"SABLONKOD"_s, chosen && SqlCondition::equals(u"KNO"_s, s.KullaniciKodu));
    return own.isEmpty() ? core::DegerAl(s, u"FORMPRN"_s, u"SABLONKOD"_s, chosen) : own;
}

} // namespace

void teklifNewRecord(core::Session &s, platform::Dataset &h, platform::Dataset &lines, const NewQuotation &opening)
{
    const auto set = [&h](const QString &field, const QVariant &value) { h.fieldByName(field).setValue(value); };
    set(u"FISNO"_s, core::NoAl(s, u"TEKLIFFISNO"_s, u"TEKLIF"_s, u"FISNO"_s));
    set(u"TARIH"_s, s.Bugun);
    set(u"FISTURU"_s, opening.fisTuru);
    for (const QString &name : ZeroOnNewQuotation)
        set(name, 0);
    set(u"FKDV"_s, opening.defaultVat);
    set(u"DOVKOD"_s, s.slot<core::Formats>().DovKod1);
    const QString personnel = core::PersKoduAl(s);
    set(u"HAZIRLAYAN"_s, QString());
    set(u"HAZIRLAYA2"_s, personnel);
    for (const QString &flag : followUpFlags())
        set(flag, flag == QLatin1String("TAKIPTE") ? u"E"_s : u"H"_s);
    // Runs after the follow-up flags, so a name present in both lists would end as "H".
    for (const QString &flag : NoOnNewQuotation)
        set(flag, u"H"_s);
    set(u"KAPALI"_s, QString());
    set(u"PRJNO"_s, opening.project > 0 ? opening.project : 0.0);
    set(u"ISLAH"_s, documents::parameters::ServiceQuotationState.read(s));
    // A kind other than Received, even an unknown one, takes the team of the service quotation
    // parameter.
    const QString team = (opening.fisTuru == messages::Received ? parameters::PurchaseQuotationTeam
                                                                 : documents::parameters::ServiceQuotationTeam)
                             .read(s);
    // "12" is written as "12". "" and "4a" fail the conversion and clear `whole`; "0" and "-3"
    // convert but fail the sign test. In those cases EKIPNO is left as it is.
    bool whole = false;
    if (const qlonglong number = team.toLongLong(&whole); whole && number > 0)
        set(u"EKIPNO"_s, QString::number(number));
    set(u"ONAYKODU"_s, documents::newQuotationApproval(s));
    // The rates are read for s.Bugun, the same day written to TARIH, so the date and its frozen
    // rates agree.
    for (const auto &[column, letter] : FrozenRates)
        set(QLatin1String(column), treasury::KurAl(s, QLatin1String(letter), s.Bugun));
    // With the parameter off YETKIKODU is not written at all.
    if (core::parameters::CardTakesUserRightCode.read(s))
        set(u"YETKIKODU"_s, core::DegerAl(s, u"KULLANH"_s, u"YETKIKODU"_s, SqlCondition::equals(u"KNO"_s, s.KullaniciKodu)));
    set(u"RECINSUSER"_s, s.KullaniciKodu);
    const QString discountField = parameters::PersonnelDiscountField.read(s);
    // The field name comes from a parameter and may match nothing, hence findField and a null
    // test. An empty or unmatched name skips the whole block, the re-total included.
    if (platform::Field *discount = discountField.isEmpty() ? nullptr : h.findField(discountField)) {
        // Without a personnel code the lookup is skipped and 0 is written.
        discount->setValue(personnel.isEmpty() ? 0.0
                                               : numberIn(core::DegerAl(s, u"PERS"_s, u"DISKONTO"_s,
                                                                        SqlCondition::equals(u"PKODU"_s, personnel))));
        // The discount just written bears on the totals, so they are computed again while the
        // lines are open.
        if (lines.isActive())
            stokharu_toplamal(s, h, lines);
    }
    if (const QString chosen = printTemplate(s); !chosen.isEmpty())
        set(u"SABLONKOD"_s, chosen);
}

} // namespace vexa::quotations
