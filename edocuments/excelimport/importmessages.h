#pragma once

#include <QString>

/// The texts the spreadsheet import shows and its tests compare.
namespace vexa::edocuments::messages {

using namespace Qt::StringLiterals;

/// A name in double quotes, as the refusals that begin with one write it.
inline QString quoted(const QString &name)
{
    return u"\""_s + name + u"\""_s;
}

inline const QString NoTemplate = u"Şablon boş geçilemez."_s;
inline const QString EmptyClipboard = u"Panoda veri yok"_s;
inline const QString UnnamedColumn = u"Alan adı girilmemiş sütun var"_s;
inline const QString TemplateNotSaved = u"Şablon kaydedilemedi."_s;
inline const QString TemplateSaved = u"Şablon Kaydedildi"_s;
inline const QString TemplateNotDeleted = u"Şablon silinemedi."_s;
inline const QString OverwriteTemplate = u"Şablon adı mevcut üzerine yazılsın mı?"_s;
inline const QString DeleteTemplateQuestion = u"Şablonu silmek istediğinize emin misiniz?"_s;
inline const QString DeleteColumnQuestion = u"Seçili sütunu silmek istediğinize emin misiniz?"_s;
/// After the table's name in double quotes.
inline const QString NoKeyList = u" dosyasına ait anahtar alan listesi bulunamadı. Lütfen satıcınızla görüşünüz."_s;
/// After the key field in double quotes.
inline const QString NoKeyColumn = u" anahtar alanı bulunamadı. Lütfen Excel'den bu alanla birlikte kopyalayınız"_s;
inline const QString UpdateNeedsMoreColumns =
    u"Düzelterek aktarma işleminde anahtar alanlar haricinde en az 1 sütun daha olmalı"_s;
inline const QString RequiredColumnsAdded = u"Bazı zorunlu alanlar eklendi, lütfen değer atayınız"_s;
inline const QString RequiredValuesMissing = u"Bazı zorunlu alanlar için değer atanmamış"_s;
inline const QString RemoveBalanceColumn = u"STOKBAKIYE alanını kaldırınız."_s;
inline const QString ImportDone = u"Aktarım işlemi tamamlandı"_s;

// Where the import refuses a target, a column or a cell.
/// After the table's name in double quotes.
inline const QString UnknownTable = u" tablosu veri sözlüğünde bulunamadı."_s;
/// After the table's name in double quotes.
inline const QString ProtectedTable = u" tablosuna aktarım yapılamaz."_s;
/// "%1" the field, "%2" the table.
inline const QString UnknownColumn = u"\"%1\" alanı \"%2\" tablosunda bulunamadı."_s;
/// After the field in double quotes.
inline const QString RepeatedColumn = u" alanı birden fazla sütunda var."_s;
/// "%1" the row, "%2" the column, "%3" the field, "%4" the cell's text, "%5"
/// what it should be.
inline const QString BadCell = u"%1. satır, %2. sütun (%3): \"%4\" geçerli bir %5 değil."_s;
/// "%1" the row, "%2" the column, "%3" the key field.
inline const QString BlankKey = u"%1. satır, %2. sütun (%3): anahtar alan boş."_s;
inline const QString ADate = u"tarih"_s;
inline const QString ANumber = u"sayı"_s;
inline const QString AnInteger = u"tam sayı"_s;
/// Before the row's number; the failure follows.
inline const QString RowFailed = u"%1. satır aktarılamadı, aktarım geri alındı."_s;
/// "%1" the currency, "%2" the day.
inline const QString NoRateForBalance = u"%1 için %2 tarihli kur bilgisi yok."_s;

} // namespace vexa::edocuments::messages
