#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters the framework reads (docs/conventions.md,
/// "Parameters"). The document kinds' folders and the senders' templates
/// are parameters too, named by the entries the subsystems register
/// (DocumentKinds, DocumentSenderKinds).
namespace vexa::framework::parameters {

using namespace Qt::StringLiterals;

/// Lookups open the older list ("Standart") in place of the lookup list
/// ("Arama").
inline const core::FlagParameter OlderLookupList{
    .key = u"U4LISTTIP"_s, .text = core::StoredText::Trimmed, .on = u"Standart"_s, .off = u"Arama"_s};
/// Saved codes and addresses may be changed unless it is "H".
inline const core::FlagParameter CodesChangeable{
    .key = u"OKODCHNGE"_s, .text = core::StoredText::Trimmed, .otherwise = core::FlagParameter::Otherwise::On};
/// The country and the city new cards and addresses start with.
inline const core::TextParameter DefaultCountry{u"CAR_ULKE"_s};
inline const core::TextParameter DefaultCity{u"CAR_SEHIR"_s};
/// The document store's root; blank for the firm's own folder
/// (defaultDocumentRoot).
inline const core::TextParameter DocumentRoot{u"DOCPATH"_s, core::StoredText::Trimmed};
/// The folder of the document templates (MASTER.DOC …), and the one of
/// the cost calculations' templates.
inline const core::TextParameter TemplateFolder{u"SABLONPATH"_s, core::StoredText::Trimmed};
inline const core::TextParameter CostTemplateFolder{u"SABLONPATHMAL"_s, core::StoredText::Trimmed};

void declareFrameworkParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::framework::parameters
