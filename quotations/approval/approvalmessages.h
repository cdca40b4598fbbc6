#pragma once

#include "documents/documentsmessages.h"

#include <QString>

/// The texts of a quotation's approval steps that tests compare or that are
/// shown in more than one place (docs/conventions.md, "Messages").
namespace vexa::quotations::messages {

using namespace Qt::StringLiterals;

inline const QString ApprovalChanged = u"Onay durumu değişmiş, teklifi yeniden açınız"_s;
inline const QString FinanceApprovalAwaited = u"Finans departmanı kullanıcılarının onayı beklenmektedir."_s;
inline const QString DiscountRightExceeded = u"İskonto yetkisi aşıldı"_s;
inline const QString &NotApprovedState = documents::messages::QuotationNotApproved;
inline const QString ReasonCaption = u"Açıklama Girişi"_s;
inline const QString RejectReason = u"İşlemi reddetme sebebinizi yazınız"_s;
inline const QString TakeBackReason = u"İşlemi geri alma sebebinizi yazınız"_s;
/// After the field's label in double quotes.
inline const QString FieldRequired = u" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."_s;
/// A name of TEKSIPNOTNULL that is no column of the quotation, in double
/// quotes before it.
inline const QString NoSuchOrderField = u" TEKSIPNOTNULL parametresinde adı geçen bu alan teklifte yok."_s;
inline const QString ShippingBlocked =
    u"Belirtilen müşterinin sevk engeli vardır, devam edemezsiniz.\r\nFinans departmanı kullanıcılarına bilgi maili gönderilmiştir."_s;
inline const QString ShippingBlockQuestion = u"Belirtilen müşterinin sevk engeli vardır.\r\nDevam etmek istediğinize emin misiniz?"_s;

} // namespace vexa::quotations::messages
