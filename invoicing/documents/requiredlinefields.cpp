/*
 * Turns a parameter's text into the list of required columns the lines have, then checks the
 * current line against it. Resolving the names first keeps the check from asking for a field that
 * does not exist.
 */
#include "invoicing/documents/requiredlinefields.h"

#include "invoicing/invoicingmessages.h"

#include "core/messages/refusal.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

QStringList requiredLineFields(const platform::Dataset &lines, const QString &names)
{
    QStringList fields;
    // "MIKTAR; ;FOO" on lines without a FOO column gives just MIKTAR.
    for (const QString &name : names.split(u';'))
        if (!name.trimmed().isEmpty() && lines.findField(name.trimmed()))
            fields << name.trimmed();
    return fields;
}

void checkRequiredLineFields(core::Session &session, const platform::Dataset &lines, const QStringList &fields)
{
    for (const QString &name : fields) {
        const platform::Field &field = lines.fieldByName(name);
        if (field.asString().trimmed().isEmpty())
            core::refuse(session, u"\""_s + field.label() + u"\""_s + messages::RequiredLineField);
    }
}

} // namespace vexa::invoicing
