/*
 * Gives the design language's words checked access to what an item reads. The getters here throw a
 * UserError naming the item instead of returning nothing, so the words built on them need no null
 * checks. rowSet in the header is the exception: it dereferences the row unchecked, so the caller
 * must settle beforehand that there is one.
 */
#include "printing/engine/designevaluation.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/usererror.h"
#include "printing/engine/printnumbers.h"

using namespace Qt::StringLiterals;

namespace vexa::printing {

platform::Dataset &DesignEvaluation::lineSet() const
{
    if (!context.line)
        throw platform::UserError(u"%1: belgenin satırları yok."_s.arg(item));
    return *context.line;
}

platform::Dataset &DesignEvaluation::masterSet() const
{
    if (!context.master)
        throw platform::UserError(u"%1: belgenin başlığı yok."_s.arg(item));
    return *context.master;
}

platform::Field &DesignEvaluation::field(platform::Dataset &set, const QString &name) const
{
    // Trimmed here because the arithmetic words pass their arguments as split: CARP(MIKTAR ;2)
    // still finds MIKTAR.
    platform::Field *f = set.findField(name.trimmed());
    if (!f)
        throw platform::UserError(
            u"%1 içinde %2 alanı yok (%3)."_s.arg(context.rowName.isEmpty() ? u"Veri"_s : context.rowName, name, item));
    return *f;
}

double DesignEvaluation::number(platform::Dataset &set, const QString &name) const
{
    return field(set, name).asFloat();
}

DesignValue DesignEvaluation::amount(double value) const
{
    return {designNumber(value, context.GETDEC), true};
}

platform::Dataset &DesignEvaluation::textSet() const
{
    return context.section == DesignSection::Line ? lineSet() : rowSet();
}

const QString &DesignEvaluation::argument(const QStringList &args, int index) const
{
    if (index >= args.size())
        throw platform::UserError(u"%1: eksik bilgi."_s.arg(item));
    // Only a negative index would get past the check above.
    return args[index];
}

} // namespace vexa::printing
