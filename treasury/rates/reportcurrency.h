#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

/// The name (DOVADI) of the currency a report converts to. `code` is
/// trimmed and upper-cased in place first. A blank code is refused with
/// "Rapor para cinsi belirtilmemiş", one DOVIZ lacks with "Belirtilen döviz
/// kodu bulunamadı", each as a platform::UserError: a report that runs under
/// a progress window lets it pass, so that it is told once the window has
/// closed; one that tells it at once hands its text to core::refuse.
QString reportCurrencyName(core::Session &session, QString &code);

} // namespace vexa::treasury
