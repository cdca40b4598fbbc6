/*
 * Keeps the follow-up flags of a quotation's header consistent and derives its rights module, note
 * key, local amounts and next number. followUpClicked reacts to a single click and clears the
 * rival flags at once; normaliseFollowUp settles at the save what clicks leave open, a header
 * without a flag and the leftover companions of flags that are off. Both work directly on the
 * dataset passed in and read the flags through isYes.
 */
#include "quotations/records/quotationrecords.h"

#include "quotations/quotationsmessages.h"
#include "quotations/rows/teklif.h"
#include "quotations/totals/quotationtotals.h"

#include "core/counters/documentnumbers.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Yes = u"E"_s;
const QString No = u"H"_s;

// Blanks and case do not count, so " e" is a yes; any other text, an empty one included, is a no.
bool isYes(const platform::Dataset &header, const QString &flag)
{
    return header.fieldByName(flag).asString().trimmed().toUpper() == Yes;
}

} // namespace

const QStringList &followUpFlags()
{
    // BAYIYONL is not among these although it has companions: a follow-up click leaves it alone,
    // and it does not keep normaliseFollowUp from setting TAKIPTE.
    static const QStringList flags{u"TAKIPTE"_s,    u"TAKIPTE2"_s, u"TEKKABUL"_s,
                                   u"VAZGECILDI"_s, u"RAKIPSAT"_s, u"ESTEKLIF"_s};
    return flags;
}

const QList<FollowUpCompanions> &followUpCompanions()
{
    static const QList<FollowUpCompanions> companions{
        {u"TAKIPTE"_s, {u"TAKIPDURUM"_s}},
        {u"VAZGECILDI"_s, {u"VAZGECSEBEP"_s}},
        {u"RAKIPSAT"_s, {u"RAKIPSATSEBEP"_s, u"RAKIPKOD"_s}},
        {u"TEKKABUL"_s, {u"KABULTAR"_s, u"KABULEDEN"_s}},
        {u"BAYIYONL"_s, {u"BAYIKODU"_s}},
        {u"ESTEKLIF"_s, {u"ESTEKLIFACIK"_s}},
    };
    return companions;
}

void followUpClicked(platform::Dataset &header, const QString &flag, AcceptanceBox box, const QDate &workingDate)
{
    if (!header.isEditing())
        return;
    const QString equivalent = u"ESTEKLIF"_s;
    // The box's new state is read back from the header, so the click has to be written there
    // before the call. Unticking clears no rival and may leave no flag at all until the save.
    const bool ticked = isYes(header, flag);
    if (ticked)
        for (const QString &other : followUpFlags())
            if (other != flag && other != equivalent)
                header.fieldByName(other).setValue(No);
    // Has to follow the loop: ticking RAKIPSAT has just set TEKKABUL to "H", and only now does
    // that take TESLIMEDILDI with it.
    if (box == AcceptanceBox::Shown && !isYes(header, u"TEKKABUL"_s))
        header.fieldByName(u"TESLIMEDILDI"_s).setValue(No);
    if (ticked && flag != equivalent)
        header.fieldByName(equivalent).setValue(No);
    const QString accepted = u"TEKKABUL"_s;
    // A date already there is kept, so unticking and ticking again before a save does not move the
    // acceptance to today.
    if (ticked && flag == accepted && !isDateGiven(header.fieldByName(u"KABULTAR"_s).asDateTime()))
        header.fieldByName(u"KABULTAR"_s).setValue(QDateTime(workingDate, QTime(0, 0)));
}

bool isDateGiven(const QDateTime &value)
{
    // Compares the day alone: 30.12.1899 at any hour is no date, 31.12.1899 is the first that is.
    return value.isValid() && value.date() > QDate(1899, 12, 30);
}

void normaliseFollowUp(platform::Dataset &header)
{
    const QStringList &flags = followUpFlags();
    // Comes before the companions are cleared, so a TAKIPTE set here counts as on below and keeps
    // its TAKIPDURUM.
    if (std::none_of(flags.begin(), flags.end(), [&](const QString &flag) { return isYes(header, flag); }))
        header.fieldByName(u"TAKIPTE"_s).setValue(Yes);
    for (const FollowUpCompanions &entry : followUpCompanions()) {
        if (isYes(header, entry.flag))
            continue;
        for (const QString &column : entry.columns) {
            // The field's type picks the empty value: null for a date such as KABULTAR, an empty
            // string for the rest. A numeric companion would need a case of its own.
            platform::Field &field = header.fieldByName(column);
            field.setValue(field.type() == platform::FieldType::DateTime ? QVariant() : QVariant(QString()));
        }
    }
}

QString quotationModule(const QString &fisTuru)
{
    return fisTuru == messages::Given ? u"M_TEKLIF"_s : u"M_TEKLIF_ALINAN"_s;
}

core::DocumentTable quotationDocuments()
{
    return {u"TEKLIF"_s, u"teklifAc"_s, [](const core::DocumentKindName &name) { return quotationModule(name.fisTuru); }};
}

QString noteKey(double fisno)
{
    // Format 'f' without decimals writes 1234567 in full; the default format would give
    // "1.23457e+06" and a key that no longer tells quotations apart.
    return u"TEKLIF~"_s + QString::number(fisno, 'f', 0);
}

double frozenRate(const TeklifRow &quotation, const QString &currency)
{
    // The rates are matched by position, so their order has to stay that of FrozenRates' members.
    return FrozenRates{quotation.USDDOVKUR, quotation.EURODOVKUR, quotation.STERLINDOVKUR, quotation.YENDOVKUR}.rateOf(
        currency);
}

double toLocal(const TeklifRow &quotation, const QString &currency, double amount)
{
    return amount * frozenRate(quotation, currency);
}

QString nextDocumentNumber(core::Session &session, const QString &prefix)
{
    if (prefix.isEmpty())
        return core::EvrakNoAl(session, u"TEKEVRFMT"_s, u"TEKLIF"_s, u"EVRAKNO"_s);
    // Here the core returns just the running part, so the prefix is put in front: "TK" and "0042"
    // give "TK0042".
    return prefix + core::EvrakNoSiraAl(session, prefix, u"TEKLIF"_s);
}

} // namespace vexa::quotations
