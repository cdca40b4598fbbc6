#pragma once

#include "framework/forms/liststatement.h"

#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// The statement of the documents of the owner at the cursor of `owner`:
/// the BELGE rows whose first document key column holds the value of the
/// first owner field, bound as a number when that is a number field (and
/// never 0 or null) or as text (never empty or null), with the extensions
/// the subsystems registered for that column (DocumentListExtensions), in
/// DOCNO order. The key column must be one of BELGE's.
SqlStatement documentListStatement(core::Session &session, const QStringList &documentKeys,
                                   const QStringList &ownerFields, const platform::Dataset &owner);

} // namespace vexa::framework
