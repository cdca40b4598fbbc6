#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace vexa::framework {

/// Prints a note's lines on `device` (the default printer, or a PDF file)
/// in `fontFamily` at 9 points: a line at a time, right-trimmed, 250 device
/// units from the left, the first line of each page 250 units plus one line
/// height from the top and each next one a line height lower, going on to a
/// new page where a line would come closer than 250 units to the bottom.
/// Returns the number of pages printed; 0 when the device cannot be printed
/// on.
int printNoteLines(QPagedPaintDevice &device, const QStringList &lines, const QString &fontFamily);

} // namespace vexa::framework
