#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::printing {

/// The number of copies a label print makes, as typed ("Kopya Adedi"): a
/// number below 1 is one; text that is no number ("Kopya Adedi alanına sayı
/// giriniz") and a number above the installation's limit (the setting
/// Printing/LabelCopyLimit, 10,000 while unset or below 1: "Kopya Adedi en
/// çok 10000 olabilir") are a platform::UserError, before any label is made.
int labelCopies(core::Session &session, const QString &typed);

} // namespace vexa::printing
