#pragma once

#include <QDate>
#include <QString>

namespace vexa::edocuments {

/// An invoice of the send form's list, as numbering and sending read it.
struct ListedInvoice
{
    double fisno = 0;
    QDate tarih;
    /// The account's scenario is export ("IHRACAT"): its own prefix and
    /// counter.
    bool exportScenario = false;
    QString evrakno;
};

/// The invoice's key as its warnings and staging files name it: `FISNO` in
/// its shortest decimal form.
QString invoiceKey(double fisno);

} // namespace vexa::edocuments
