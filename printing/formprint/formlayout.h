#pragma once

#include <QString>

namespace vexa::platform::report {
struct Report;
}

namespace vexa::printing {

/// Reads a form layout (docs/form-print.md) into `report`: its paper, its
/// bands and their texts, lines, frames and pictures. Texts bound to `field`
/// read the report's dataset (the lines), texts bound to `value` its
/// variables (the header's values), texts bound to `total` the aggregates
/// the report declares already. Pictures are files named relative to
/// `folder`, or the files a column of the rows names. A line the format
/// does not know throws platform::UserError naming the line.
void readFormLayout(const QString &text, const QString &folder, platform::report::Report &report);

/// The same from a file; a file that cannot be read is a platform::UserError.
void loadFormLayout(const QString &path, platform::report::Report &report);

} // namespace vexa::printing
