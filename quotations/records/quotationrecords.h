#pragma once

#include "core/rights/documentrights.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

struct TeklifRow;

/// The six follow-up flags of a quotation, of which exactly one is "E":
/// in follow-up, second follow-up, accepted, given up, lost to a
/// competitor, equivalent quotation.
const QStringList &followUpFlags();

/// A flag of the header with the columns that only mean something while it
/// is "E", and the value each takes when it is not.
struct FollowUpCompanions
{
    QString flag;
    QStringList columns;
};

/// The companions of every flag that has some: the six follow-up flags' and
/// the dealer routing's (BAYIYONL).
const QList<FollowUpCompanions> &followUpCompanions();

/// Whether the screen shows the acceptance box (TEKKABUL).
enum class AcceptanceBox { Shown, Absent };

/// A follow-up check box was clicked (DurumKutusuKontrol), while `header`
/// is edited (else nothing): a ticked box sets TAKIPTE, TAKIPTE2,
/// VAZGECILDI, RAKIPSAT and TEKKABUL other than its own to "H", and
/// ESTEKLIF too unless it is ESTEKLIF's; then, with the acceptance box
/// shown, TESLIMEDILDI goes to "H" whenever TEKKABUL is not ticked. A
/// ticked TEKKABUL without an acceptance date takes `workingDate` as its
/// KABULTAR, which the order conversion asks for.
void followUpClicked(platform::Dataset &header, const QString &flag, AcceptanceBox box, const QDate &workingDate);

/// Whether a date column holds a date: not null and after the empty date
/// (30.12.1899) an old row may hold in its place.
bool isDateGiven(const QDateTime &value);

/// What a save makes of the flags: none at "E" sets TAKIPTE "E", and every
/// flag not at "E" loses its companions (texts and codes empty, the
/// acceptance date null).
void normaliseFollowUp(platform::Dataset &header);

/// The module whose rights a quotation of kind `fisTuru` is under:
/// "M_TEKLIF" for a given one ("Verilen"), "M_TEKLIF_ALINAN" otherwise.
QString quotationModule(const QString &fisTuru);
/// The quotations' table TEKLIF as core::DocumentRights holds it: opened
/// by teklifAc, a quotation of its kind's module.
core::DocumentTable quotationDocuments();

/// The key of a quotation's notes (NOTYAZ): "TEKLIF~" and its FISNO as a
/// whole number.
QString noteKey(double fisno);

/// The frozen rate of a currency in the quotation: USDDOVKUR, EURODOVKUR,
/// STERLINDOVKUR, YENDOVKUR for "D", "E", "S", "Y" when above 0; 1 for any
/// other code, the local currency and a letter whose rate is 0 or less.
double frozenRate(const TeklifRow &quotation, const QString &currency);

/// `amount` in `currency` as local currency at the quotation's frozen rate.
double toLocal(const TeklifRow &quotation, const QString &currency, double amount);

/// The next document number a quotation takes for a prefix typed into
/// EVRAKNO (core::typedNumberPrefix): for a lone "-" (an empty prefix) the
/// next number of the format TEKEVRFMT, else the prefix followed by its
/// next running number among the quotations. A database error passes to
/// the caller.
QString nextDocumentNumber(core::Session &session, const QString &prefix);

} // namespace vexa::quotations
