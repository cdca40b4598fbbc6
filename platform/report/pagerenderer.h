#pragma once

#include "platform/report/pdfoptions.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace vexa::platform::report {

struct PageModel;

/// Draws page `page` (from 0) with the paper's top-left corner at the
/// painter's origin, scaling report units to the painter's device
/// resolution.
void renderPage(const PageModel &model, int page, QPainter &painter);

/// Draws the pages from `firstPage` to `lastPage` (from 0; -1: the last)
/// onto a paged device (a PDF writer, a printer) set to the model's paper
/// without margins. A printer should print the full page
/// (QPrinter::setFullPage). Throws UserError when the device cannot be
/// painted on (a file that cannot be written).
void renderPages(const PageModel &model, QPagedPaintDevice &device, int firstPage = 0, int lastPage = -1);

/// Writes the pages as a PDF file as `options` ask; throws UserError when
/// it cannot.
void writePdf(const PageModel &model, const QString &fileName, const PdfOptions &options = {});

/// Page `page` (from 0) drawn on white at `dpi` dots per inch (rounded to
/// a whole number).
QImage pageImage(const PageModel &model, int page, double dpi);

} // namespace vexa::platform::report
