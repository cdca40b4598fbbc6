/*
 * Reads a board's keyboard step with its fallback and declares the firm parameters of both boards.
 */
#include "quotations/boards/boardparameters.h"

namespace vexa::quotations::parameters {

int boardStep(core::Session &session, const core::IntParameter &step)
{
    bool number = false;
    // "12" gives 12 and "0" stays 0; only text that is no whole number gives 5.
    const int pixels = step.text(session).toInt(&number);
    return number ? pixels : 5;
}

void declareBoardParameters(core::ParameterDeclarations &declarations)
{
    // A parameter added to the header has to be added here too.
    declarations.declare(ApprovalBoardColumn, ApprovalBoardTextColour, ApprovalBoardStep, ApprovalBoardSeconds,
                         GroupBoardColumn, GroupBoardWaitingCode, GroupBoardFinishedCode, GroupBoardTextColour,
                         GroupBoardFinishedColour, GroupBoardUrgentColour, GroupBoardStep, GroupBoardSeconds);
}

} // namespace vexa::quotations::parameters
