#pragma once

#include "platform/report/band.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vexa::printing {

/// A barcode on a label: its box (report units from the label's top-left
/// corner), the field of the label row it encodes and the layout's own bar
/// type (`type NAME`, a libzint symbol number), which a type chosen for the
/// print replaces.
struct BarcodeItem
{
    QRectF rect;
    QString field;
    std::optional<int> symbology{};
};

/// One label as its layout file draws it: the texts, lines and pictures of
/// the form layout's detail band (docs/form-print.md), its barcodes
/// (`barcode X Y W H field NAME [type BARTYPE]`) and whether it shows its outline
/// (`outline`: the label's edge, on screen and in PDF, never on paper).
struct LabelLayout
{
    platform::report::Band band;
    std::vector<BarcodeItem> barcodes;
    bool outline = false;

    /// The fields the layout reads, texts and barcodes.
    QStringList fields() const;
};

/// Reads a label layout; a line it does not know is a platform::UserError
/// naming the line. Pictures are files relative to `folder`.
LabelLayout readLabelLayout(const QString &text, const QString &folder);
/// The same from a file; a file that cannot be read is a platform::UserError.
LabelLayout loadLabelLayout(const QString &path);

} // namespace vexa::printing
