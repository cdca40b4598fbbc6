#pragma once

#include "documents/documentsmessages.h"

#include <QString>

/// The message texts and captions of the quotations that are shown in more
/// than one place or that tests compare (docs/conventions.md, "Messages").
namespace vexa::quotations::messages {

using namespace Qt::StringLiterals;

/// The two kinds and the titles of their lists.
inline const QString Given = u"Verilen"_s;
inline const QString Received = u"Alınan"_s;
inline const QString GivenTitle = u"Satış Teklif Yönetimi"_s;
inline const QString ReceivedTitle = u"Satınalma Teklif Yönetimi"_s;

/// The approval state that lets a quotation out, and the refusal of an
/// output or conversion of one not in it.
inline const QString &Approved = documents::messages::QuotationApproved;
inline const QString NotApproved = u"Teklif onaylanmamış"_s;
/// An output of a quotation being added or changed.
inline const QString SaveFirst = u"Önce kaydetmelisiniz"_s;

/// The note of "Dosya Seç" over a workbook whose columns the parameters
/// name: the quotation's lines and the pre-quotation worksheet.
inline const QString ImportNote = u"Parametrelerde tanımlanan alanlara aktarım yapılır. Aktarım işlemi 2.satırdan başlar."_s;

/// The document number could not be completed; the text stays as typed.
inline const QString NoDocumentNumber = u"Evrak numarası alınamadı"_s;

// The save, the edit lock, the unlock and the deletion (quotations/save/).
inline const QString NoAccountCode = u"Eksik bilgi girdiniz (CARI KOD)"_s;
/// Followed by the length and LongDescriptionEnd.
inline const QString LongDescription = u"Açıklama çok uzun("_s;
inline const QString LongDescriptionEnd = u"), devam edemezsiniz."_s;
inline const QString DiscountLimit = u"Maximum iskonto sınırını aştınız. Kayıt işlemi yapılamadı."_s;
inline const QString ClosedRefused = u"Teklif kapalı, kilidi sadece yönetici açabilir. Devam edemezsiniz."_s;
inline const QString NoPersonnelCard = u"Personel kartınıza kullanıcı kodunuz tanımlanmamış.\r\nDevam edemezsiniz."_s;
inline const QString NotRoutedToUser = u"Ancak teklifin yönlendirildiği kişi düzenleme yapabilir"_s;
inline const QString NoLines = u"Hareket girilmemiş"_s;
inline const QString NumberTakenAsk = u"Aynı evrak no mevcut, devam edilsin mi?"_s;
inline const QString NumberTaken = u"Aynı evrak no mevcut"_s;
inline const QString NumberAmongRevisionsAsk = u"Aynı evrak no revizyonlar arasında mevcut, devam edilsin mi?"_s;
inline const QString NumberAmongRevisions = u"Aynı evrak no revizyonlar arasında mevcut"_s;
inline const QString LineWithoutStockCode = u"Kalemlerde stok kodu girilmemiş satır var"_s;
inline const QString HeaderNotWritten = u"Master fiş kaydınız işlenemedi"_s;
inline const QString ClosedWarning = u"Teklif kapalıdır, değişiklik yapmayınız."_s;
inline const QString AlreadyApproved = u"Teklif onaylanmış, işlem yapamazsınız"_s;
inline const QString DeleteDocumentLinks = u"Döküman/Belge linkleri silinsin mi?"_s;
inline const QString NoUnlockRight = u"Teklifin kilidini açmak için yetkiniz yok"_s;
inline const QString UnlockQuestion = u"Teklifin kilidini açmak istediğinize emin misiniz?"_s;

/// The quotation analysis without a matching quotation.
inline const QString NoMatchingRecord = u"Şartlara uygun kayıt bulunamadı"_s;

} // namespace vexa::quotations::messages
