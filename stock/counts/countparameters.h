#pragma once

#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters of the stock count: the hand terminal's serial
/// line, the columns of a count record and the text file's folder.
namespace vexa::stock::parameters {

using namespace Qt::StringLiterals;

inline const core::TextParameter TerminalPort{u"PDL_PORT"_s, core::StoredText::Trimmed};
inline const core::IntParameter TerminalBaudRate{u"PDL_BOUD"_s};
inline const core::IntParameter TerminalDataBits{u"PDL_DATABIT"_s};
inline const core::IntParameter TerminalStopBits{u"PDL_STOPBIT"_s};
/// The columns of a count record in order, "NAME:TYPE" separated by ","
/// (blank: CountRecordColumnsDefault).
inline const core::TextParameter CountRecordColumns{u"PDL_CSVFLDSAYIM"_s, core::StoredText::Trimmed};
inline const QString CountRecordColumnsDefault = u"STOKKOD:$30,SERINO:$30,MIKTAR:&,EVRAKNO:$15,KODU:$20,SIRANO:%"_s;
/// The folder the count's text file is chosen in.
inline const core::TextParameter CountFileFolder{u"SAYIM_PATH"_s, core::StoredText::Trimmed};

void declareCountParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::stock::parameters
