#pragma once

#include <QString>

/// The message texts of the slips, invoices and waybills that are shown in
/// more than one place or that tests compare (docs/conventions.md,
/// "Messages").
namespace vexa::invoicing::messages {

using namespace Qt::StringLiterals;

/// The totals engine: a line whose amount no amount column can hold, a
/// third VAT rate, a document discount larger than its lines. A line's
/// message starts with its place ("3. satır (VIDA): ").
inline const QString AmountTooLarge = u"Tutar çok büyük"_s;
inline const QString ThirdVatRate = u"İkiden fazla KDV uygulanamaz"_s;
inline const QString DiscountExceedsLines = u"Belge iskontosu satır tutarlarını aşıyor"_s;

/// The subtotal dialog.
inline const QString EnterAmount = u"Tutar giriniz"_s;
inline const QString NoDollarSubtotal = u"Dolar ara toplam sıfır"_s;
inline const QString NoEuroSubtotal = u"Euro ara toplam sıfır"_s;
inline const QString SaveAgain = u"Fişi yeniden kaydediniz"_s;

/// The withholding dialog: a fraction other than 0/0, n/0 or 0 < n < d.
inline const QString BadFraction = u"Hatalı oran girişi"_s;

/// The slip's lines: a flag other than "E" or "H", a device serial no card
/// has, a foreign line without an exchange rate (after its currency).
inline const QString YesOrNo = u"Lütfen E(Evet) veya H(Hayır) giriniz"_s;
inline const QString NoSuchSystem = u"Belirtilen sistem mevcut değil"_s;
inline const QString NoRateForLine = u" için kur bilgisi yok; satır kaydedilemez"_s;
/// The slip's document number could not be completed (the error follows).
inline const QString NoDocumentNumber = u"Evrak numarası alınamadı"_s;

/// A slip's line taken over from an order line or a material request,
/// which stays on the slip.
inline const QString OrderLinked = u"Sipariş bağlantısı var"_s;
inline const QString RequestLinked = u"Talep bağlantısı var"_s;
/// What needs the slip stored first ("Bağlı Siparişler", the print).
inline const QString SaveFirst = u"Önce kaydetmelisiniz"_s;

/// A slip's deletion: a closed slip, an invoice of waybills (the question;
/// the first waybill's key follows).
inline const QString SlipClosed = u"Fiş kapalıdır"_s;
inline const QString InvoiceHasWaybills = u"Faturanın irsaliyesi vardır. Devam edecek misiniz?"_s;

} // namespace vexa::invoicing::messages
