#pragma once

#include <QString>

/// The texts of the e-shop bridge (docs/edocuments.md, "The e-shop bridge").
namespace vexa::edocuments::eshop::messages {

using namespace Qt::StringLiterals;

/// Interactively, a blank `VEXACRMFKOD`.
inline const QString FirmCodeMissing = u"Firma kodu giriniz"_s;
/// The log's line of a run without a firm code.
inline const QString FirmCodeMissingLog = u"Hata: Firma kodu giriniz"_s;

} // namespace vexa::edocuments::eshop::messages
