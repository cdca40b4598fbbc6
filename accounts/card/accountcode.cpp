/*
 * Scans an account code character by character and returns the refusal at the first forbidden one;
 * an empty code passes.
 */
#include "accounts/card/accountcode.h"

#include "accounts/accountsmessages.h"

namespace vexa::accounts {

std::optional<QString> accountCodeRefusal(const QString &code)
{
    for (const QChar c : code) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            return messages::NoSlashesInCode;
    }
    return std::nullopt;
}

} // namespace vexa::accounts
