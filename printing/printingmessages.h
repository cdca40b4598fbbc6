#pragma once

#include <QString>

/// The message texts of printing that are shown in more than one place or that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::printing::messages {

using namespace Qt::StringLiterals;

/// A form, its design and its page.
inline const QString NoDesign = u"Mevcut dizayn yok"_s;
inline const QString BadPosition = u"Yazıcı için hatalı satır ve/veya sütun bilgisi girildi."_s;
inline const QString SaveFirst = u"Önce kaydetmelisiniz."_s;
inline const QString AskAddressChange = u"Adres değişikliği yapacak mısınız?"_s;

/// A print on the text printer.
inline const QString PrinterReady = u"Yazıcı hazır mı?"_s;
inline const QString NextPage = u"Yazıcı yeni döküm için hazır olduğunda tamama basınız"_s;
inline const QString PrintFinished = u"Döküm tamamlanmıştır"_s;
inline const QString PrinterErrorRetry = u"Yazıcı hatası\r\nTekrar?"_s;

/// The design list and the design editors.
inline const QString CopyCaption = u"Farklı Kaydet"_s;
inline const QString CopyPrompt = u"Yeni dizaynın rapor nosunu giriniz"_s;
inline const QString TwoDigitNumber = u"Lütfen 2 haneli sayı giriniz\r\n\r\nÖrneğin; 02, 08, 25, 99"_s;
inline const QString NumberTaken = u"Belirtilen rapor no mevcut\r\n\r\nLütfen başka bir rapor no belirtiniz"_s;
inline const QString MasterRequired = u"Master bilgileri boş geçilemez"_s;
inline const QString FormMasterExists = u"Yazmış olduğunuz Master bilgiler mevcut"_s;
inline const QString ListMasterExists = u"Master bilgiler mevcut"_s;
inline const QString FormMasterFirst = u"Lütfen Master bilgilerini boş geçmeyiniz"_s;
inline const QString ListMasterFirst = u"Master bilgilerini boş geçmeyiniz"_s;
inline const QString AskDeleteDesign = u"Bu dizaynı silmek istediğinizden emin misiniz?"_s;
inline const QString AskDeleteDesignAgain = u"Eğer bu dizaynı silerseniz bir daha form bastıramayabilirsiniz. Devam?"_s;
inline const QString AskDeleteLayout = u"Kayıt silinecek ?"_s;
inline const QString AskDeleteRow = u"Satır iptal edecek misiniz?"_s;
inline const QString AmountWordsRule = u"PARAYAZ kuralı : PARAYAZ( AlanAdı )  ve  DOSYA alanı dolu olmalıdır"_s;
/// The caption of the editors' questions.
inline const QString Attention = u"Dikkat"_s;

/// The form print of invoices and waybills.
inline const QString LayoutNotFound = u"Belirtilen dosya bulunamadı"_s;
inline const QString DesignLayoutNotFound = u"Parametrelerde belirtilen dosya bulunamadı"_s;
/// Followed by the parameter's name and the part it refuses.
inline const QString NotAStockColumn = u"%1 parametresinde stok kartı alanı olmayan bir bölüm var: %2"_s;

/// Follows the path of a file a preview would replace.
inline const QString OverwriteFile = u"\n\ndosyası mevcuttur. Üzerine yazılsın mı"_s;

} // namespace vexa::printing::messages

/// The pivot window's outputs.
namespace vexa::printing::messages {
inline const QString PivotExcelWritten = u"Excel dosyası oluşturuldu"_s;
inline const QString PivotXmlWritten = u"Xml dosyası oluşturuldu"_s;
inline const QString PivotBmpWritten = u"BMP dosyası oluşturuldu"_s;
} // namespace vexa::printing::messages
