#pragma once

#include <QString>

/// The texts the e-documents show and their tests compare.
namespace vexa::edocuments::messages {

using namespace Qt::StringLiterals;

// The send form's opening.
inline const QString TestEnvironment = u"TEST ORTAMI"_s;
inline const QString NoAccount = u"e-Fatura kullanıcı ve şifresini giriniz"_s;
inline const QString NoPrefix = u"Parametrelerden belge ön takı belirleyiniz"_s;
inline const QString WrongTaxNumber = u"Vergi no hatalı"_s;
/// After the tax number.
inline const QString Registered = u" vergi numarası mukellef listesindedir."_s;
/// Between "!!! " and the tax number, and this.
inline const QString NotRegisteredMark = u"!!! "_s;
inline const QString NotRegistered = u" vergi numarası mukellef listesinde bulunamadı. !!!"_s;
inline const QString NoFolder = u"Parametrelerdeki XML dosyasının saklanacağı alan belirtilmemiş"_s;
/// After the folder's path.
inline const QString MakeFolder = u" dizinini oluşturunuz"_s;

// The list, numbering and the design.
inline const QString Listed = u"Listeleme işlemi tamamlandı"_s;
inline const QString NumberQuestion = u"Seçili olan ve evrak nosu boş faturalar için evrak no oluşturulacaktır. Devam?"_s;
inline const QString Numbered = u"Evrak no verme işlemi tamamlandı"_s;
/// After the invoice's key.
inline const QString NoCounter = u" evrakno alınamadı, parametreleri kontrol ediniz."_s;
/// After the key, a blank and the number.
inline const QString NumberTaken = u" benzer evrakno mevcut"_s;
/// Before the error's text.
inline const QString NumberFailed = u"Evrak no alımında hata oluştu."_s;
inline const QString DesignGiven = u"Fatura dizayn no verme işlemi tamamlandı"_s;

// Sending.
inline const QString SendQuestion = u"Seçili olan ve evrak no verilmiş faturalar entegratör e aktarılacaktır. Devam?"_s;
inline const QString SendDone = u"İşlemler tamamlandı, uyarıları inceleyiniz"_s;
inline const QString FirmDetails = u"Firma bilgilerini giriniz"_s;
inline const QString CustomerDetails = u"Müşteri bilgilerini giriniz"_s;
inline const QString TaxNumberOf10 = u"Müşteri vergi numarası 10 hane olmalıdır"_s;
inline const QString TaxNumberOf11 = u"Müşteri vergi numarası (kimlik no) 11 hane olmalıdır"_s;
/// After the key.
inline const QString MakeNumber = u" evrak no oluşturunuz"_s;
/// After the key, a blank and the unit.
inline const QString NoUnitCode = u" birim çevrimi bulunamadı"_s;
/// After the key, a blank and the document's currency.
inline const QString NoSessionCurrency = u" dövizinin tutarları oturum dövizlerinde yok"_s;
/// After the key and a blank.
inline const QString TwoRatesWithZero = u"İki KDV oranlı faturada oranlardan biri 0"_s;
inline const QString ForeignLineWithoutQuantity = u"Dövizli satırın miktarı 0"_s;
/// After the key.
inline const QString SentBefore = u" refnolu fatura daha önce gönderildi"_s;
inline const QString SendAgain = u" refnolu fatura reddedilmiş. Yeniden gönderilsin mi?"_s;
/// Another send holds the invoice's claim (docs/edocuments.md, "Sending").
inline const QString BeingSent = u" refnolu fatura şu anda gönderiliyor"_s;
inline const QString NoXml = u" xml oluşturulamadı"_s;
inline const QString NoZip = u" zip oluşturulamadı"_s;
inline const QString InvoiceSent = u" refnolu fatura gönderildi"_s;
inline const QString InvoiceNotSent = u" refnolu fatura gönderilemedi"_s;
/// Before the error's text.
inline const QString SendFailed = u"Fatura gönderiminde hata oluştu."_s;
/// After the key, the UUID and the archive copy: the integrator has the
/// invoice, but it was not recorded here.
inline const QString SentNotRecorded = u" refnolu fatura entegratöre gönderildi ancak kaydedilemedi. UUID: "_s;
/// The event log's text of a send, and the last verdict that lets an
/// invoice go again.
inline const QString LoggedSent = u"FATURA GÖNDERİLDİ"_s;
inline const QString Rejected = u"Fatura reddedildi"_s;

// The e-waybill kind of the send form.
inline const QString NoWaybillAccount = u"e-İrsaliye kullanıcı ve şifresini giriniz"_s;
inline const QString WaybillNumberQuestion =
    u"Seçili olan ve evrak nosu boş irsaliyeler için evrak no oluşturulacaktır. Devam?"_s;
inline const QString WaybillDesignGiven = u"İrsaliye dizayn no verme işlemi tamamlandı"_s;
inline const QString WaybillSendQuestion =
    u"Seçili olan ve evrak no verilmiş irsaliyeler entegratör e aktarılacaktır. Devam?"_s;
/// After the waybill's key.
inline const QString WaybillSent = u" irsaliye gönderildi"_s;
inline const QString WaybillNotSent = u" irsaliye gönderilemedi"_s;
inline const QString WaybillSentBefore = u" refnolu irsaliye daha önce gönderildi"_s;
inline const QString WaybillSendAgain = u" refnolu irsaliye reddedilmiş. Yeniden gönderilsin mi?"_s;
inline const QString WaybillBeingSent = u" refnolu irsaliye şu anda gönderiliyor"_s;
inline const QString WaybillSentNotRecorded =
    u" refnolu irsaliye entegratöre gönderildi ancak kaydedilemedi. UUID: "_s;
/// Before the error's text.
inline const QString WaybillSendFailed = u"İrsaliye gönderiminde hata oluştu."_s;
inline const QString WaybillLoggedSent = u"İRSALİYE GÖNDERİLDİ"_s;

// The item-code mappings' save.
inline const QString MissingDetails = u"Eksik bilgi girdiniz"_s;
inline const QString NoLines = u"Hareket girilmemiş"_s;
inline const QString NoStockCode = u"Stok kod bilgisi girilmemiş"_s;
inline const QString NoOtherCode = u"Karşı stok kod bilgisi veya açıklama girilmemiş"_s;
inline const QString HeaderNotSaved = u"Master fiş kaydınız işlenemedi"_s;

} // namespace vexa::edocuments::messages
