#include "documents/documentsmodule.h"

#include "documents/documentsparameters.h"
#include "documents/revisions/historyviews.h"
#include "documents/subsystemstocome.h"

#include "core/registry/registry.h"
#include "framework/logview/logviewextensions.h"

namespace vexa::documents {

void DocumentsModule::registerInto(core::Registry &registry)
{
    parameters::declareDocumentsParameters(registry.part<core::ParameterDeclarations>());
    registerHistoryViews(registry.part<framework::LogViewExtensions>());
    registerSubsystemsToCome(registry);
}

} // namespace vexa::documents
