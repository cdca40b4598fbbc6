#pragma once

#include "edocuments/common/documentkey.h"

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

} // namespace vexa::edocuments
