#pragma once

#include <QString>

/// The Word output's texts that tests compare (docs/conventions.md,
/// "Messages"); the chooser's texts it shares with the Excel output are in
/// printing/excel/excelmessages.h.
namespace vexa::printing::messages {

using namespace Qt::StringLiterals;

inline const QString WordSaveFirst = u"Önce kaydetmelisiniz"_s;
inline const QString NoDocumentFolder = u"Belgelerin saklanacağı alan belirtilmemiş"_s;
inline const QString WordTemplateFormat
    = u"Şablon .docx biçiminde olmalıdır; eski .doc şablonu Word'de .docx olarak kaydediniz: "_s;
/// Followed by two line breaks and what failed.
inline const QString WordFailed = u"İşlem sırasında bir hata oluştu"_s;
inline const QString DocumentUnreadable = u"Word dosyası okunamadı: "_s;
inline const QString DocumentNotSaved = u"Word dosyası kaydedilemedi: "_s;
/// The table's number and the row's, counted from 1.
inline const QString NoSuchRow = u"Word şablonunun %1. tablosunda %2. satır yok"_s;
/// The table's, the row's and the cell's number.
inline const QString NoSuchCell = u"Word şablonunun %1. tablosunun %2. satırında %3. hücre yok"_s;
inline const QString PictureUnreadable = u"Resim dosyası okunamadı: "_s;
/// The dataset's name and the field it lacks.
inline const QString NoSuchField = u"%1 veri kümesinde %2 alanı yok"_s;

} // namespace vexa::printing::messages
