#pragma once

#include "core/parameters/textparameter.h"

/// The firm parameters of the accounting package's XML export.
namespace vexa::edocuments::parameters {

using namespace Qt::StringLiterals;

/// The folder of the export files below the documents' root (DOCPATH).
inline const core::TextParameter XmlFolder{u"XMLPATH"_s, core::StoredText::Trimmed};

} // namespace vexa::edocuments::parameters
