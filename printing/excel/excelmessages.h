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

} // namespace vexa::printing::messages
