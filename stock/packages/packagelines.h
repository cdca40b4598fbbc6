#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

class DocumentLineSink;

/// Adds the components of `package` to the document behind `sink`, in
/// SIRANO order: each a new line of the component's code (the document's
/// own new-code logic first), then the package row's price and quantity and
/// the component's unit and sales currency (and VAT where the document takes
/// it) overwriting its defaults, in the document's order, posted; the
/// document is totalled again after the last. Returns how many lines were
/// added.
int addPackageLines(platform::Database &db, DocumentLineSink &sink, const QString &package);

} // namespace vexa::stock
