#pragma once

#include <QString>

/// The texts of the accounting package's XML export.
namespace vexa::edocuments::messages {

using namespace Qt::StringLiterals;

/// After the kind's caption.
inline const QString ExportStarts = u" xml dosyası oluşturuluyor"_s;
inline const QString ExportMarking = u"Aktarılan kayıtlar işsretleniyor"_s;
/// Before the number of records marked.
inline const QString ExportCount = u"Aktarılan kayıt adedi: "_s;
/// Before the failure's text.
inline const QString ExportFailed = u"XML dosyası oluşturulamadı."_s;
/// After a record's key: it was listed not yet exported, and another
/// workstation exported it before this file was written.
inline const QString ExportedMeanwhile = u" kaydı bu arada başka bir kullanıcı tarafından aktarıldı, dosyaya alınmadı"_s;

} // namespace vexa::edocuments::messages
