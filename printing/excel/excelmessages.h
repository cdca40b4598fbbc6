#pragma once

#include <QString>

/// The Excel output's texts that tests compare (docs/conventions.md, "Messages").
namespace vexa::printing::messages {

using namespace Qt::StringLiterals;

inline const QString TemplateMissing = u" dosyası bulunamadı"_s;
inline const QString TemplateFormat
    = u"Şablon .xlsx veya .xlsm biçiminde olmalıdır; eski .xls şablonu Excel'de .xlsx olarak kaydediniz: "_s;
inline const QString TargetExists = u"Belirtilen dosya mevcut. Üzerine yazmak istediğinize emin misiniz?"_s;
inline const QString OutputCaption = u"Döküm Yolunu Seçiniz"_s;
inline const QString WorkbookNotSaved = u"Excel dosyası kaydedilemedi: "_s;

// A workbook that cannot be read: WorkbookUnreadable, one of the reasons
// below and the file's path in brackets.
inline const QString WorkbookUnreadable = u"Excel dosyası okunamadı: "_s;
inline const QString WorkbookMissing = u"dosya bulunamadı"_s;
inline const QString WorkbookNotOpened = u"dosya açılamadı"_s;
inline const QString WorkbookExtension = u"dosyanın uzantısı .xls, .xlsx veya .xlsm olmalıdır"_s;
inline const QString NotAWorkbook = u"dosya bir Excel çalışma kitabı değil"_s;
inline const QString WorkbookCorrupt = u"dosya bozuk"_s;
inline const QString WorkbookEncrypted = u"dosya parola ile korunuyor"_s;
inline const QString WorkbookWithoutSheet = u"çalışma kitabında çalışma sayfası yok"_s;

/// A cell an import refuses: its row, its text and the number field it was
/// meant for.
inline const QString CellNotNumber = u"%1. satır: \"%2\" %3 alanına yazılamaz."_s;

} // namespace vexa::printing::messages
