/*
 * Adds two words to the form-design language that print an exchange rate. Each word picks a
 * currency code for every-page rows and another for closing rows, and printedRate turns the code
 * into a number.
 */
#include "treasury/rates/ratewords.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "printing/engine/designevaluation.h"
#include "printing/engine/designwords.h"
#include "printing/engine/printnumbers.h"
#include "treasury/rates/rates.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

using printing::DesignEvaluation;
using printing::DesignSection;

// Takes the rate of exactly the header's TARIH through KurAl, not of the nearest day, so a day
// without a usable rate passes 0 to designNumber.
printing::DesignValue printedRate(const DesignEvaluation &e, const QString &sessionCode, const QString &closingCode)
{
    const QString code = e.context.section == DesignSection::Closing ? closingCode : sessionCode;
    const QDate day = e.field(e.masterSet(), u"TARIH"_s).asDateTime().date();
    return {printing::designNumber(KurAl(e.session, code, day), e.context.GETDEC)};
}

} // namespace

void registerRateWords(core::Registry &registry)
{
    using printing::DesignWord;
    printing::DesignWords &words = registry.part<printing::DesignWords>();
    const auto add = [&words](const QString &name, DesignWord::Evaluate evaluate) {
        words.add({.name = name,
                   .sections = DesignSection::EveryPage | DesignSection::Closing,
                   .needs = DesignWord::Needs::Nothing,
                   .evaluate = std::move(evaluate)});
    };
    add(u"EUROKUR"_s, [](const DesignEvaluation &e, const QStringList &) {
        // The session's currency code is read at each evaluation, because no session is at hand
        // when the words are registered.
        return printedRate(e, e.session.slot<core::Formats>().DovKod3, u"E"_s);
    });
    add(u"USDKUR"_s, [](const DesignEvaluation &e, const QStringList &) {
        return printedRate(e, e.session.slot<core::Formats>().DovKod2, u"D"_s);
    });
}

} // namespace vexa::treasury
