#pragma once

#include <QString>

/// The texts of the pre-quotation worksheet that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::quotations::messages {

using namespace Qt::StringLiterals;

inline const QString WorksheetCaption = u"Teklif Ön Hazırlık"_s;
inline const QString WorksheetCount = u"Kayıt sayısı : "_s;
inline const QString WorksheetHeldBy = u"Çalışma sayfası başka bir pencerede düzenleniyor; salt okunur açıldı.\nKullanıcı kodu: "_s;

inline const QString WorksheetSaveQuestion = u"Kayıt işlemine devam edecek misiniz?"_s;
inline const QString WorksheetTitleMissing = u"Açıklama giriniz"_s;
inline const QString WorksheetSaved = u"Kayıt işlemi tamamlandı"_s;
inline const QString WorksheetNotSaved = u"!!! Dikkat !!! Kayıt işlemi tamamlanamadı"_s;
inline const QString WorksheetDeleteQuestion = u"İptal işlemine devam edecek misiniz?"_s;
inline const QString WorksheetDeleted = u"İptal işlemi tamamlandı"_s;
inline const QString WorksheetNotDeleted = u"İptal işlemi tamamlanamadı"_s;
inline const QString WorksheetSaveOffer = u"Çalışma sayfasını kaydetmek istiyormusunuz?"_s;
inline const QString WorksheetLineDeleteQuestion = u"Satır iptal edecek misiniz?"_s;
inline const QString WorksheetLineDeleteCaption = u"Dikkat"_s;
inline const QString WorksheetOthersCaption = u"Çalışma Bilgileri"_s;

/// A name of TEKONEAKTAR the worksheet has no column of, or one of its keys.
inline const QString WorksheetLayoutName = u"TEKONEAKTAR parametresindeki \"%1\" alanı çalışma sayfasında yok."_s;
inline const QString WorksheetLayoutKey = u"TEKONEAKTAR parametresindeki \"%1\" alanına aktarım yapılamaz."_s;
inline const QString WorksheetLayoutEmpty = u"TEKONEAKTAR parametresinde aktarılacak alanlar tanımlı değil."_s;

/// After the line's place ("3. satır (VIDA): "): the quotation refused the
/// line (its own message said why) and the transfer stopped there.
inline const QString WorksheetLineRefused = u"Satır teklife aktarılamadı, aktarım durduruldu."_s;

} // namespace vexa::quotations::messages
