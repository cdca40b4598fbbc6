#pragma once

#include <QString>

/// The messages of the count's imports from the hand terminal and from a
/// record file.
namespace vexa::stock::countimport {

using namespace Qt::StringLiterals;

/// The port could not be set; the port's name follows.
inline const QString PortFailed = u"Bağlantı hatası. Port Adresi:"_s;
inline const QString NoAnswer = u"Bağlantı hatası"_s;
inline const QString DirectoryFailed = u"Data okuma hatası"_s;
inline const QString ReadDone = u"Pdl veri alımı tamamlandı..."_s;
inline const QString AskErase = u"Pdl kayıtları silenecek. Devam edecek misiniz?"_s;
inline const QString EraseDone = u"Pdl veri silme işlemi tamamlandı..."_s;
inline const QString FileMissing = u"Dosya bulunamadı"_s;
inline const QString NoQuantityColumn = u"MIKTAR alanı tanımlı değil"_s;
/// A record whose quantity is no number; the line's number goes in front.
inline const QString QuantityUnreadable = u". satırdaki miktar okunamadı"_s;
/// A record whose quantity no count may hold; the line's number goes in
/// front, the refusal of the value (core::storedNumberRefusal) after.
inline const QString QuantityRefused = u". satır: "_s;
/// The caption over an import's warnings.
inline const QString Warnings = u"Aktarım uyarıları"_s;

/// The file a terminal's records are saved as in the work folder.
inline const QString TerminalFile = u"sayimpdl.txt"_s;

} // namespace vexa::stock::countimport
