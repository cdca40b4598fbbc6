/*
 * Builds the one choice table that read() and declaration() share; checkMode() compares the same
 * texts, so a changed text must change there too.
 */
#include "core/checks/checkmodeparameter.h"

namespace vexa::core {

ChoiceParameter<CheckMode> CheckModeParameter::choice() const
{
    return {.key = key,
            .items = {{QStringLiteral("Kontrol yok"), CheckMode::Off},
                      {QStringLiteral("Kullanıcıyı uyar"), CheckMode::Warn},
                      {QStringLiteral("İşlemi durdur"), CheckMode::Stop}},
            .otherwise = CheckMode::Off};
}

} // namespace vexa::core
