#include "accounts/card/accountcode.h"

namespace vexa::accounts {

std::optional<QString> accountCodeRefusal(const QString &code)
{
    for (const QChar c : code) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            return QStringLiteral("Kod içinde \\ / işaretleri kullanmayınız");
    }
    return std::nullopt;
}

} // namespace vexa::accounts
