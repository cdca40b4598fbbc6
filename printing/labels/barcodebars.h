#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace vexa::printing {

/// A barcode's bars in the symbology's own units: the symbol's size and one
/// rectangle per bar, to be scaled into the box it prints in.
struct BarcodeBars
{
    QSizeF size;
    std::vector<QRectF> bars;
};

/// The bars of `data` in `symbology` (a libzint symbol number), without the
/// human-readable line. Empty data gives no bars; data the symbology cannot
/// encode is a platform::UserError naming the data and the reason.
BarcodeBars barcodeBars(int symbology, const QString &data);

} // namespace vexa::printing
