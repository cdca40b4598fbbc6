/*
 * Turns the typed copy count into a number for the print, refusing text that is no number and
 * counts above the installation's limit.
 */
#include "printing/labels/labelcopies.h"

#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/usererror.h"
#include "printing/labels/labelmessages.h"
#include "printing/printingsettings.h"

#include <algorithm>

namespace vexa::printing {

int labelCopies(core::Session &session, const QString &typed)
{
    bool number = false;
    const qint64 copies = typed.trimmed().toLongLong(&number);
    if (!number)
        throw platform::UserError(labelmessages::CopiesNotANumber);
    int limit = session.installation().value(settings::LabelCopyLimit).toInt();
    if (limit < 1)
        limit = settings::LabelCopyLimit.defaultValue.toInt();
    // Compared as a 64-bit value, before the cast below: what passes is no larger than an int
    // limit, so narrowing cannot overflow.
    if (copies > limit)
        throw platform::UserError(labelmessages::TooManyCopies.arg(limit));
    return int(std::max<qint64>(copies, 1));
}

} // namespace vexa::printing
