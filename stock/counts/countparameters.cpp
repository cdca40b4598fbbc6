/*
 * Registers the stock count's parameters in one call: the terminal's serial line, the record
 * columns and the file folder.
 */
#include "stock/counts/countparameters.h"

namespace vexa::stock::parameters {

void declareCountParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(TerminalPort, TerminalBaudRate, TerminalDataBits, TerminalStopBits, CountRecordColumns,
                         CountFileFolder);
}

} // namespace vexa::stock::parameters
