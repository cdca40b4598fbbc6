/*
 * Computes the account balance words of a printed document. Each word starts from the balance of
 * the account named in the master set's KODU; the two "before" words then adjust it by the
 * document's own totals. All three end in the same formatting step, so side mark, decimals,
 * currency and width follow one rule.
 */
#include "accounts/balances/balancewords.h"

#include "accounts/balances/accountbalance.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/textroutines.h"
#include "platform/data/field.h"
#include "printing/engine/designevaluation.h"
#include "printing/engine/designwords.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

using printing::DesignEvaluation;
using printing::DesignValue;

// The decimals are held within 0 to 20 before rounding. The width test is strict: a text of 15
// characters prints nothing at BOY 15, and at BOY 16 it prints with one blank before it.
QString printedBalance(const DesignEvaluation &e, double balance)
{
    const ShownBalance shown = shownBalance(balance, std::clamp(e.context.GETDEC, 0, 20));
    const QString text = (shown.owes ? u"(B)"_s : u"(A)"_s) + QLatin1Char(' ') + shown.amount + QLatin1Char(' ')
                         + e.session.slot<core::Formats>().DovKod1;
    // Right-aligned with at least one blank in front, or nothing.
    return e.context.BOY > text.size() ? core::IkiYanaYasla(e.context.BOY, QString(), text) : QString();
}

// The balance is asked for again at each evaluation; nothing is kept between words or rows.
double headerAccountBalance(const DesignEvaluation &e)
{
    return localBalance(e.session, e.field(e.masterSet(), u"KODU"_s).asString());
}

// With a balance of 300 and a GENTOP of 1000, GC "C" gives 1300 and any other GC, an empty one
// included, gives -700. An ARATUTAR of 800 is added whatever GC holds, making 2100 or 100.
DesignValue balanceBefore(const DesignEvaluation &e, bool withSubtotal)
{
    platform::Dataset &m = e.masterSet();
    double b = headerAccountBalance(e);
    // The local total: GENTOPC is in the document's currency.
    const double total = e.field(m, u"GENTOP"_s).asFloat();
    b += e.field(m, u"GC"_s).asString().trimmed() == QLatin1String("C") ? total : -total;
    if (withSubtotal)
        b += e.field(m, u"ARATUTAR"_s).asFloat();
    return {printedBalance(e, b)};
}

} // namespace

void registerBalanceWords(core::Registry &registry)
{
    using printing::DesignWord;
    printing::DesignWords &words = registry.part<printing::DesignWords>();
    // Gives the three words the same sections and needs, so they differ in name and evaluation
    // only. Their evaluations ignore the word's arguments.
    const auto add = [&words](const QString &name, DesignWord::Evaluate evaluate) {
        words.add({.name = name,
                   .sections = printing::DesignSection::EveryPage,
                   .needs = DesignWord::Needs::Nothing,
                   .evaluate = std::move(evaluate)});
    };
    add(u"OBAKIYE"_s, [](const DesignEvaluation &e, const QStringList &) { return balanceBefore(e, false); });
    add(u"OBAKIYE2"_s, [](const DesignEvaluation &e, const QStringList &) { return balanceBefore(e, true); });
    add(u"SBAKIYE"_s, [](const DesignEvaluation &e, const QStringList &) {
        return DesignValue{printedBalance(e, headerAccountBalance(e))};
    });
}

} // namespace vexa::accounts
