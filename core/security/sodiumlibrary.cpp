#include "core/security/sodiumlibrary.h"

#include "platform/usererror.h"

#include <sodium.h>

namespace vexa::core {

void ensureSodium()
{
    // sodium_init() is itself thread-safe and idempotent; the static keeps
    // the check to one call.
    static const int status = sodium_init();
    if (status < 0)
        throw platform::UserError(QStringLiteral("Şifreleme kitaplığı başlatılamadı"));
}

} // namespace vexa::core
