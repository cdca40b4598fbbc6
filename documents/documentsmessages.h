#pragma once

#include <QString>

/// The message texts of the trade documents that are shown in more than one place or that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::documents::messages {

using namespace Qt::StringLiterals;

/// A quotation's approval states (ONAYKODU): the one that lets it out and
/// the one the approval workflow holds it in.
inline const QString QuotationApproved = u"Onaylandı"_s;
inline const QString QuotationNotApproved = u"Onaylanmadı"_s;

/// A copy of a document into another.
inline const QString CopyFailed = u"!!! Aktarım işlemi tamamlanamadı"_s;
inline const QString NewQuotationFailed = u"Yeni teklif oluşturulamadı"_s;
inline const QString HeaderQuotationGone = u"Üst bilgilerin alınacağı teklif silinmiş, lütfen yeni bir teklif seçiniz."_s;

/// The revisions of a quotation.
inline const QString AskCopyRevision = u"Kopyasını oluşturmak istediğinize emin misiniz?"_s;
inline const QString SaveQuotationFirst = u"Önce bu revizyonun bağlı olduğu teklifi kaydetmelisiniz"_s;
inline const QString Done = u"İşlem tamamlanmıştır"_s;

/// An order line given more than was ordered.
inline const QString OverDelivered = u"Teslim edilen miktar sipariş miktarını geçiyor"_s;

/// The refusal of a document that would deliver more of `stock` than was
/// ordered by the order numbered `evrakNo` (its key `sipNo` without one).
inline QString overDelivered(const QString &evrakNo, double sipNo, const QString &stock)
{
    const QString order = evrakNo.trimmed().isEmpty() ? QString::number(sipNo, 'f', 0) : evrakNo.trimmed();
    return OverDelivered + u"\r\nSipariş: "_s + order + u"\r\nStok: "_s + stock;
}

} // namespace vexa::documents::messages
