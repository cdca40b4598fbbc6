/*
 * Holds the Turkish texts that the batch form and its rule dialog show when they refuse, ask or
 * confirm a step; as inline constants they are one shared object across the sources that include
 * them.
 */
#pragma once

#include <QString>

/// The messages of the price increase batches.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString PriceRuleNeeded = u"Fiyat çarpanı veya tutar giriniz"_s;
inline const QString PriceBatchSaveFirst = u"Önce kaydetmelisiniz"_s;
inline const QString PriceBatchApplied = u"Düzeltme işlemi yapılamaz."_s;
inline const QString PriceBatchNoDelete = u"Silme işlemi yapılamaz."_s;
inline const QString PriceBatchQuestion =
    u"Stok kartlarının fiyatları güncellenecektir.\rDevam etmek istediğinize emin misiniz?"_s;
inline const QString PriceBatchQuestionCaption = u"Uyarı"_s;
inline const QString PriceBatchDone = u"Yeni fiyatlar stok kartına aktarılmıştır."_s;

} // namespace vexa::stock::messages
