#pragma once

#include <QString>

/// The message texts of the accounts that are shown in more than one place or that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::accounts::messages {

using namespace Qt::StringLiterals;

/// A movement, a voucher line or a phone without what it needs.
inline const QString MissingInformation = u"Eksik bilgi girdiniz"_s;
inline const QString SaveFirst = u"Önce kaydetmelisiniz"_s;

/// A movement another source wrote (KA not "C"), or one of a movement voucher
/// (CFISNO), is changed or deleted only there.
inline const QString OtherSource = u"Kaynak farklı"_s;
inline const QString OtherSourceVoucher = u"Kaynak farklı (Cari Hareket Fişi)"_s;
inline const QString OtherSourceOnErase = u"Kaynak farklı!"_s;
/// A movement posted to the ledger, which the check of posted records stops.
inline const QString PostedVoucher = u"Muhasebe fiş kaydı vardır"_s;
inline const QString WrongKind = u"İşlem cinsine \"N\", \"F\" veya \"D\" giriniz"_s;
inline const QString WrongSide = u"Borç/Alacak hanesine \"B\" veya \"A\" giriniz"_s;
inline const QString CounterAccountMissing = u"Karşı hesap kodu giriniz"_s;
inline const QString CounterAccountSame = u"Karşı hesap kodunu farklı giriniz"_s;
inline const QString CounterAccountNotTaken = u"Karşı hesap kodunu siliniz"_s;
inline const QString CashBoxMissing = u"Kasa kodu giriniz"_s;
inline const QString NoLinkedVoucher = u"Bağlı muh.fişi yoktur"_s;

/// The movement voucher's refusals.
inline const QString AccountCodeMissing = u"Cari Kod boş geçilemez."_s;
inline const QString AmountMissing = u"Borç ya da Alacak sıfırdan büyük olmalıdır."_s;
inline const QString NoLines = u"Hareket girilmemiş"_s;
inline const QString Unbalanced = u"Borç ve Alacak Toplamı Eşit Olmalıdır."_s;
inline const QString LeaveEditMode = u"Düzeltme modundan çıkınız"_s;

/// The account card's refusals.
inline const QString CheckEmail = u"Email i kontrol ediniz"_s;
inline const QString WrongTaxInformation = u"KDV bilgisi hatalı girilmiş"_s;
inline const QString PhoneIncomplete = u"Telefon numarası eksik girilmiş"_s;
inline const QString FixDiscounts = u"İskonto bilgilerini düzeltiniz"_s;
inline const QString UseYesOrNo = u"Kontrol var/yok bilgilerinde 'E' veya 'H' kullanınız"_s;
inline const QString NoSlashesInCode = u"Kod içinde \\ / işaretleri kullanmayınız"_s;
inline const QString CodeNotFound = u"Kod bulunamadı"_s;
inline const QString DeleteDocumentLinks = u"Döküman/Belge linkleri silinsin mi?"_s;
inline const QString CancelLine = u"Satır iptal edecek misiniz?"_s;
/// The card's related accounts, further phones and discount rates.
inline const QString OtherAccountCode = u"Farklı cari kod giriniz"_s;
inline const QString RecordExists = u"Kayıt Mevcut"_s;
inline const QString RecordWillBeDeleted = u"Kayıt silinecek?"_s;
inline const QString FixDiscountRates = u"İskonto oranlarını düzeltiniz"_s;
inline const QString CheckActivityParameters = u"Lütfen \"Aktivite\" parametrelerini kontrol ediniz"_s;

/// The statement, its mail and the balance lists (the report currency's
/// refusals are treasury's).
inline const QString StatementMailForOneAccount = u"Ekstre mail ile yalnız tek bir cari için gönderilir"_s;
inline const QString LeaveWithoutSaving = u"Kaydetmeden çıkmak istiyormusunuz"_s;

/// The change of representatives.
inline const QString OtherRepresentative = u"Farklı temsilci giriniz"_s;
inline const QString RepresentativesChanged = u"İşlem tamamlanmıştır"_s;
inline const QString RepresentativesNotChanged = u"!!! İşlem tamamlanamadı !!!"_s;

} // namespace vexa::accounts::messages
