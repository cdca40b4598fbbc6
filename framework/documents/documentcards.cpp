#include "framework/documents/documentcards.h"

#include "framework/documents/documentroot.h"
#include "framework/documents/tfbelge.h"
#include "framework/documents/tfevrakt.h"
#include "framework/forms/formclasses.h"

#include "core/openers/formopeners.h"
#include "core/parameters/parameterdefaults.h"
#include "core/registry/registry.h"

namespace vexa::framework {

void DocumentCards::registerInto(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("evraktAc"), &evraktAc);
    registry.part<FormClasses>().registerClass(QStringLiteral("Tfbelge"),
                                               [](core::Session &session) { return new Tfbelge(session); });
    registry.part<core::ParameterDefaults>().add(QStringLiteral("DOCPATH"), defaultDocumentRoot);
}

} // namespace vexa::framework
