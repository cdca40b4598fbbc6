#pragma once

#include "core/parameters/choiceparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters of the two quotation boards (docs/boards.md); the
/// status code of new quotations, TEK2YENIKOD, is the documents' own
/// (documents/documentsparameters.h).
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// The quotation column a board's grids show; any other text reads as the
/// account code.
inline const core::ChoiceParameter<QString> ApprovalBoardColumn{
    .key = u"TEKEKIPCOLNAME"_s,
    .items = {{u"FISNO"_s, u"FISNO"_s}, {u"KODU"_s, u"KODU"_s}, {u"TARIH"_s, u"TARIH"_s}, {u"EVRAKNO"_s, u"EVRAKNO"_s},
              {u"FIRMA"_s, u"FIRMA"_s}},
    .otherwise = u"KODU"_s,
    .text = core::StoredText::Trimmed};
inline const core::ChoiceParameter<QString> GroupBoardColumn{
    .key = u"TEK2EKIPCOLNAME"_s,
    .items = ApprovalBoardColumn.items,
    .otherwise = u"KODU"_s,
    .text = core::StoredText::Trimmed};

/// The rows' text colour; the step in pixels of a keyboard move or resize
/// (5 when it holds no number); the seconds between automatic reloads (off
/// when it holds no number, 0 or less).
inline const core::IntParameter ApprovalBoardTextColour{u"TEKBTNFONTCOL"_s};
inline const core::IntParameter ApprovalBoardStep{u"TEKTASIDUYAR"_s};
inline const core::IntParameter ApprovalBoardSeconds{u"TEKEKIPSURE"_s};

/// The group board's waiting and finished status codes (the new one is
/// TEK2YENIKOD), its colours of text, finished and urgent rows, its step
/// and its seconds.
inline const core::TextParameter GroupBoardWaitingCode{u"TEK2BEKKOD"_s};
inline const core::TextParameter GroupBoardFinishedCode{u"TEK2BITKOD"_s};
inline const core::IntParameter GroupBoardTextColour{u"TEK2BTNFONTCOL"_s};
inline const core::IntParameter GroupBoardFinishedColour{u"TEK2BITISRENK"_s};
inline const core::IntParameter GroupBoardUrgentColour{u"TEK2ACILRENK"_s};
inline const core::IntParameter GroupBoardStep{u"TEK2TASIDUYAR"_s};
inline const core::IntParameter GroupBoardSeconds{u"TEK2EKIPSURE"_s};

/// The keyboard step a board takes from `step`: its number, else 5.
int boardStep(core::Session &session, const core::IntParameter &step);

void declareBoardParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
