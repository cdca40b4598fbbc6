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
/// A line's or the document's discount rate outside 0 … 100 (at entry and
/// at the save), and discounts that bring the document's net below zero.
inline const QString DiscountRateOutOfRange = u"İskonto oranı 0 ile 100 arasında olmalıdır"_s;
inline const QString DiscountsExceedTotal = u"İskontolar belge tutarını aşıyor"_s;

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
/// The save: a closed invoice with no grand total.
inline const QString ClosedInvoiceWithoutTotal = u"Kapalı fatura işaretlenmiş fakat genel toplam girilmemiş"_s;
/// The slip's document number could not be completed (the error follows).
inline const QString NoDocumentNumber = u"Evrak numarası alınamadı"_s;

/// A slip's line taken over from an order line or a material request,
/// which stays on the slip.
inline const QString OrderLinked = u"Sipariş bağlantısı var"_s;
inline const QString RequestLinked = u"Talep bağlantısı var"_s;
/// What needs the slip stored first ("Bağlı Siparişler", the print).
inline const QString SaveFirst = u"Önce kaydetmelisiniz"_s;

/// The slip form's menu tools: the rate and VAT-inclusive dialogs'
/// questions, the costs of a slip that sells nothing, the linked ledger
/// voucher.
inline const QString RateUpdateQuestion = u"Kur güncelleme işlemi yapılacak. Devam ?"_s;
inline const QString VatInclusiveQuestion = u"Kdv dahil işlemi yapılacak. Devam ?"_s;
inline const QString NotASale = u"Satış işlemi değil"_s;
inline const QString NoLinkedVoucher = u"Bağlı muh.fişi yoktur"_s;
inline const QString LinkedVoucherNotFound = u"Bağlı muh.fişi bulunamadı"_s;

/// The checks before a slip is saved (invoicing/slips/slipchecks.h), in the
/// order they run.
inline const QString SlipClosed = u"Fiş kapalıdır"_s;
inline const QString EnterCashBox = u"Kasa kodu giriniz"_s;
inline const QString NoCashBoxOnOpenInvoice = u"Kasa kodu girmeyiniz"_s;
inline const QString EnterAssembledItem = u"Stok kodu giriniz"_s;
inline const QString EInvoiceCustomer = u"Müşteri e-fatura kapsamındadır. Devam edecek misiniz?"_s;
inline const QString ExportScenarioNotExempt =
    u"Müşteri senaryo tipi <ihracat> seçili fakat fatura tipi <ISTISNA> seçmediniz. Devam edecek misiniz?"_s;
inline const QString CorrectSlipKind = u"Fiş türünü düzeltiniz"_s;
inline const QString MissingSlipData = u"Eksik bilgi girdiniz"_s;
inline const QString NoCounterDepot = u"Karşı depo girilmemiş"_s;
inline const QString DocumentNumberTaken = u"Aynı evrak no mevcut"_s;
inline const QString VatDifferenceTooLarge = u"Kdv fark değerini parametrede belirtilen değerin altında giriniz"_s;
inline const QString NoLines = u"Hareket girilmemiş"_s;
inline const QString IncompleteLine = u"Stok hareket bilgilerinde eksik var"_s;
inline const QString ServiceItemsOnly = u"Stok tipi hizmet olan kodlar kullanınız"_s;
inline const QString CorrectCommissionRate = u"Prim oran bilgisini düzeltiniz"_s;
inline const QString ExportLineFields =
    u"GTIP no,ödeme ülke kodu,gönderim şekli,kap cinsi,teslim şartı alanlarını doldurunuz"_s;
/// After the required field's label in double quotes.
inline const QString RequiredLineField = u" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."_s;
/// Also asked before a deletion (the first waybill's key follows).
inline const QString InvoiceHasWaybill = u"Faturanın irsaliyesi vardır. Devam edecek misiniz?"_s;
// A waybill's save and deletion.
inline const QString WaybillInvoiced = u"Bu irsaliye faturalaştırılmış değişiklik yapılamaz"_s;
inline const QString InvoicedWaybillNotDeleted = u"İrsaliye faturalaştırılmış iptal edilemez"_s;
inline const QString EWaybillCustomer = u"Müşteri e-irsaliye kapsamındadır. Devam edecek misiniz?"_s;
inline const QString SameDepots = u"Depo kodları aynı olamaz"_s;
/// Neither depot given: the same refusal, and what to do about it.
inline const QString NoDepot = u"Depo kodları aynı olamaz\r\nDepo kodu giriniz"_s;
// A waybill's invoicing ("Fatura Geçiş") and the invoice's waybill pick.
inline const QString TransferNotInvoiced = u"Depolar arası hareket faturalaştırılamaz"_s;
inline const QString WaybillAlreadyInvoiced = u"Bu irsaliye faturalaştırılmış"_s;
inline const QString InvoiceWaybillQuestion = u"Faturalaştırmak istediğinize emin misiniz"_s;
inline const QString NoPickAccount = u"Müşteri kodu boş"_s;
inline const QString DiscountedWaybill = u"İrsaliye master iskonto var, aktarım için seçemessiniz"_s;
/// After the waybill's number: it was invoiced since the pick listed it.
inline const QString PickedWaybillInvoiced = u" numaralı irsaliye başka bir faturaya aktarılmış"_s;

} // namespace vexa::invoicing::messages
