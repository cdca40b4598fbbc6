#pragma once

#include <QString>

namespace vexa::platform {
class Dataset;
}

namespace vexa::core {

// Features that rest on services of another operating system (self-
// registering component libraries, a mail client's contact folders through
// automation). Linux has no counterpart: each call tells the user so and
// fails, and its caller goes on as after any refused step.

/// What DllKaydet would do with a component library.
enum class LibraryRegistration { Unregister, Register };

/// Would register or unregister a component library; shows "Kitaplık kaydı
/// bu sistemde kullanılamaz" and returns false.
bool DllKaydet(const QString &libraryPath, LibraryRegistration mode);

/// Would copy the e-mail addresses of the accounts in `accounts` to the mail
/// client's contacts; shows "Kişi listesine aktarma bu sistemde
/// kullanılamaz" and returns false.
bool OutlookKisiEkle(const platform::Dataset &accounts);

} // namespace vexa::core
