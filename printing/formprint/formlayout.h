#pragma once

#include "framework/lists/nameddataset.h"

#include <QList>
#include <QString>

namespace vexa::platform::report {
struct Report;
}

namespace vexa::printing {

/// Reads a form layout (docs/form-print.md) into `report`: its paper, its
/// bands and their texts, lines, frames and pictures. Texts bound to `field`
/// read the report's dataset (the lines), in a list's bands the rows of the
/// list, one of `lists` by its name; texts bound to `value` read the
/// report's variables (the header's values), texts bound to `total` the
/// aggregates the report declares already. Pictures are files named
/// relative to `folder`, or the files a column of the rows names. A line
/// the format does not know throws platform::UserError naming the line.
void readFormLayout(const QString &text, const QString &folder, platform::report::Report &report,
                    const QList<framework::NamedDataset> &lists = {});

/// The same from a file; a file that cannot be read is a platform::UserError.
void loadFormLayout(const QString &path, platform::report::Report &report,
                    const QList<framework::NamedDataset> &lists = {});

} // namespace vexa::printing
