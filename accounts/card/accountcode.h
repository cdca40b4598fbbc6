#pragma once

#include <QString>
#include <optional>

namespace vexa::accounts {

/// The refusal of an account code that holds "\", "/" or a control
/// character, which the document store's folders and the exchange files
/// cannot carry: "Kod içinde \ / işaretleri kullanmayınız". None for a code
/// without them.
std::optional<QString> accountCodeRefusal(const QString &code);

} // namespace vexa::accounts
