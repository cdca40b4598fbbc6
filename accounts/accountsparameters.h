#pragma once

#include "accounts/card/cardpagevisibility.h"
#include "core/parameters/choiceparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters the accounts read (docs/conventions.md,
/// "Parameters"); the ones several subsystems read are the core's and the
/// framework's (CardTakesUserRightCode, DefaultCity, …).
namespace vexa::accounts::parameters {

using namespace Qt::StringLiterals;

/// The length of the codes new cards are numbered with; 0 (or blank)
/// numbers without a limit.
inline const core::IntParameter AccountCodeLength{u"CAR_NO"_s};
/// The detail page the account card opens on; any other value the
/// activities.
inline const core::ChoiceParameter<CardPage> CardStartPage{.key = u"CARDETAY"_s,
                                                           .items = {{u"Aktivite"_s, CardPage::Aktivite},
                                                                     {u"Kişiler"_s, CardPage::Kisiler},
                                                                     {u"Sistem Kartları"_s, CardPage::Teknikt}},
                                                           .otherwise = CardPage::Aktivite};
/// The channel and the state a fax's activity is written with.
inline const core::TextParameter FaxActivityChannel{u"IRTFAXKOD"_s, core::StoredText::Trimmed};
inline const core::TextParameter FaxActivityState{u"AKTFAXKOD"_s, core::StoredText::Trimmed};

void declareAccountsParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::accounts::parameters
