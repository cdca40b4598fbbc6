#pragma once

#include <QString>

/// The texts of the registered-taxpayer list (docs/edocuments.md, "The
/// registered-taxpayer list").
namespace vexa::edocuments::taxpayers::messages {

using namespace Qt::StringLiterals;

inline const QString Caption = u"Mükellef Listesi"_s;
inline const QString ListAllQuestion = u"Tüm mükellefler listelenecektir. Devam?"_s;
/// The directory, or the one number's entries, held nothing.
inline const QString NoEntry = u"Kayıt bulunamadı"_s;
inline const QString NumberNeeded = u"Vergi numarası giriniz"_s;
inline const QString SearchQuestion = u"Cari kartlar içinden e-fatura mükellefi aranacaktır. Devam?"_s;
inline const QString SearchDone = u"Arama işlemi tamamlandı"_s;
/// The account search before any directory was read.
inline const QString ListFirst = u"Mükellefleri listeleme işlemi yapınız"_s;
inline const QString MarkQuestion = u"E-Fatura kullanım bilgisi cari kartlara işlenecektir. Devam?"_s;
inline const QString MarkDone = u"İşlem tamamlandı"_s;
/// The marking before any account search.
inline const QString SearchFirst = u"Mükellef/Cari Kontrol işlemi yapınız"_s;
/// An account found by the search that is gone when it is marked; followed
/// by its code.
inline const QString AccountGone = u"Cari kart bulunamadı: "_s;
/// The list's file could not be written; followed by the path and the reason.
inline const QString ListNotWritten = u"Mükellef listesi yazılamadı: "_s;

} // namespace vexa::edocuments::taxpayers::messages
