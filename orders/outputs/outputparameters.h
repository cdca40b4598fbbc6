#pragma once

#include "core/parameters/textparameter.h"

/// The firm parameters the order's outputs read.
namespace vexa::orders::parameters {

using namespace Qt::StringLiterals;

/// What the order's output names are made of ("EVRAKNO", "KODU+EVRAKNO";
/// anything else: the account code).
inline const core::TextParameter OrderOutputNameFormat{u"SIPDOCFMT"_s, core::StoredText::Trimmed};
/// The stock card columns the selective print adds to the order's lines.
inline const core::TextParameter SelectiveStockColumns{u"SIPSTSQL"_s, core::StoredText::Trimmed};
/// The layout of the selective print; blank: the shipped "sip_form.vfl".
inline const core::TextParameter SelectiveLayout{u"SIPFRMSABLON"_s, core::StoredText::Trimmed};

void declareOrderOutputParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::orders::parameters
