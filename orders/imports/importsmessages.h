#pragma once

#include <QString>

/// The message texts of the import files that are shown in more than one
/// place or that tests compare.
namespace vexa::orders::messages {

using namespace Qt::StringLiterals;

// What still refers to a file that is to be deleted, in the order tested.
inline const QString FileHasOrderLines = u"Sipariş hareket kayıtları var!"_s;
inline const QString FileHasInvoiceLines = u"Fatura hareket kayıtları var!"_s;
inline const QString FileHasExpenses = u"Masraf hareket kayıtları var!"_s;
inline const QString FileHasPaymentPlan = u"Ödeme Planı hareket kayıtları var!"_s;

/// An expense of a file whose distribution is in force.
inline const QString ExpensesDistributed = u"İthalat masrafları dağıtımı yapılmış"_s;

inline const QString ApplyDistributionQuestion =
    u"İlgili faturalara masraf dağıtımı uygulanacaktır. Devam edecek misiniz?"_s;
inline const QString CancelDistributionQuestion =
    u"İlgili faturalara uygulanan masraf dağıtımı iptal edilecektir. Devam edecek misiniz?"_s;
inline const QString Done = u"İşlem tamamlandı"_s;
/// A file whose purchase lines' net amounts come to nothing: no line can
/// take a share.
inline const QString NoNetAmount =
    u"Dosyanın alış faturası satırlarının net tutarları toplamı sıfır; masraf dağıtımı yapılamaz"_s;

} // namespace vexa::orders::messages
