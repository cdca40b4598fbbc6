#pragma once

#include <QString>
#include <QStringList>

namespace vexa::printing {

/// The bar types a label may print, by the names the settings file and the
/// label window use, in the order they are offered.
QStringList barTypeNames();

/// What the windows show for a bar type name ("Code 39" for "bcCode39");
/// the name itself for one that is not a bar type.
QString barTypeCaption(const QString &name);

/// The barcode symbology (libzint's symbol number) of a bar type name.
/// An unknown name is a platform::UserError.
int barTypeSymbology(const QString &name);

} // namespace vexa::printing
