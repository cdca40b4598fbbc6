#pragma once

#include <QString>

/// The texts of the outgoing e-archive invoices' list.
namespace vexa::edocuments::messages {

using namespace Qt::StringLiterals;

inline const QString ArchiveListCaption = u"E-Arşiv Giden Fatura İşlemleri (Satış Faturaları)"_s;
/// `ACIKLAMA4` of a package's state while it has not become an invoice.
inline const QString InvoiceQueued = u"Fatura kuyrukta"_s;
/// After the invoice's key and a blank.
inline const QString StatusQueryFailed = u" nolu fatura için durum sorgulamada hata oluştu."_s;

inline const QString MissingInformation = u"Eksik bilgi var"_s;
inline const QString CancelQuestion = u"Fatura iptal edilecektir\nDevam etmek istediğinize emin misiniz?"_s;
inline const QString CancelCaption = u"Dikkat"_s;
inline const QString Cancelled = u"iptal edildi"_s;
inline const QString NotCancelled = u"iptal edilemedi"_s;
/// Followed directly by the error's text.
inline const QString CancelFailed = u"Fatura iptalinde hata oluştu."_s;
/// The cancellation's event (code 1300).
inline constexpr int CancelledCode = 1300;
inline const QString CancelledName = u"FATURA İPTAL EDİLDİ"_s;
/// Its `ACIKLAMA4`; a row whose verdict begins with CancelledPrefix is painted.
inline const QString CancelledVerdict = u"Fatura iptal"_s;
inline const QString CancelledPrefix = u"Fatura ipt"_s;

inline const QString CopyNotReady = u"Fatura dosyası indirilemedi"_s;
/// Followed directly by the error's text.
inline const QString DownloadFailed = u"Dosya indirmede hata oluştu."_s;
inline const QString NoPdfInCopy = u"İndirilen pakette PDF dosyası yok"_s;
inline const QString NoDownloadFolder = u"İndirme klasörü tanımlı değil"_s;
inline const QString CopyUnreadable = u"İndirilen paket okunamadı"_s;
/// Followed by the file's path.
inline const QString CopyNotWritten = u"PDF dosyası yazılamadı: "_s;

} // namespace vexa::edocuments::messages
