#pragma once

#include <QString>

/// The message texts of treasury that are shown in more than one place or that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::treasury::messages {

using namespace Qt::StringLiterals;

/// The cash line a movement writes beside itself.
inline const QString CashLineNotWritten = u"Kasa kaydı yapılamadı"_s;
inline const QString CashLineFailed = u"Kasa kaydında hata oluştu"_s;

/// The cash movement window, the cash transfer and the cash card.
inline const QString WarningCaption = u"Uyarı"_s;
inline const QString OtherSource = u"Kaynak farklı"_s;
inline const QString PortfolioCollection = u"Pörtföyden tahsil girişi buradan yapılamaz"_s;
inline const QString NoExpenseCodeHere = u"Masraf kodu girmeyiniz"_s;
inline const QString ExpenseCodeRequired = u"Masraf kodunu giriniz"_s;
inline const QString TransferNotWritten = u"Kayıt işlemi yapılamadı"_s;
inline const QString TransferWritten = u"Kayıt işlemi tamamlanmıştır"_s;
inline const QString CashDeskHasLines = u"Kasa kartı hareket kayıtları var!"_s;

/// The expense codes and the expense entries.
inline const QString OwnParent = u"Masraf kodu ve üst masraf kodu aynı olamaz"_s;
inline const QString ParentUnderItself = u"Üst masraf kodu, masraf kodunun alt kodlarından biri olamaz"_s;
inline const QString OtherPersonnel = u"Farklı personele masraf girmeyiniz"_s;
inline const QString NoLines = u"Hareket girilmemiş"_s;
inline const QString EnterExpenseCode = u"Masraf kodu giriniz"_s;
inline const QString EnterAmount = u"Tutar giriniz"_s;
inline const QString EnterCurrency = u"Döviz kodu giriniz"_s;
inline const QString EnterPaymentMethod = u"Ödeme şekli giriniz"_s;
inline const QString EnterCardDetails = u"C.Kod, Banka veya vade bilgisini giriniz"_s;
inline const QString EnterBankCode = u"Banka kodu giriniz"_s;
inline const QString EnterAccountCode = u"Cari kod giriniz"_s;
inline const QString EnterSpecialCode = u"Özel kod giriniz"_s;

/// The rate form and the rates download.
inline const QString MissingInformation = u"Eksik bilgi girdiniz"_s;
inline const QString NoSellingRate = u"Satış kuru girilmemiş"_s;
inline const QString RatesNotFetched = u"Kur bilgisi alınamadı"_s;

/// The currency a report converts to: none given, or not in DOVIZ.
inline const QString NoReportCurrency = u"Rapor para cinsi belirtilmemiş"_s;
inline const QString ReportCurrencyNotFound = u"Belirtilen döviz kodu bulunamadı"_s;

} // namespace vexa::treasury::messages
