#pragma once

#include <QLocale>
#include <QString>

namespace vexa::edocuments {

/// A document's key as its warnings and staging files name it: `FISNO` in
/// its shortest decimal form.
inline QString invoiceKey(double fisno)
{
    return QString::number(fisno, 'g', QLocale::FloatingPointShortest);
}

} // namespace vexa::edocuments
