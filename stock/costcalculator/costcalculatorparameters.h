#pragma once

#include "core/parameters/textparameter.h"

namespace vexa::stock::parameters {

using namespace Qt::StringLiterals;

/// The costing method the cost calculator opens on, as its list names it;
/// kept as stored, since "Ortalama (Tarih Kontrol) " ends with a blank.
inline const core::TextParameter CostMethodOnOpening{u"STK_MALIYET"_s};

} // namespace vexa::stock::parameters
