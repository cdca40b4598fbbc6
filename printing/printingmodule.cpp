/*
 * Connects the printing layer to the application by filling parts of the registry it is handed.
 * Most of what it stores are functions and factories, so a design window or editor is built when
 * one of them is called, not during registration. The menu entries and the form classes belong
 * together through the class name, which has to be spelled alike in both.
 */
#include "printing/printingmodule.h"

#include "printing/designs/designrows.h"
#include "printing/designs/tflistdizmas.h"
#include "printing/designs/tfrapharm_lst.h"
#include "printing/designs/tfrapharm_maslis.h"
#include "printing/formprint/tfform2pdf.h"
#include "printing/printingparameters.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/parameters/parameterdeclarations.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lists/printlist.h"

namespace vexa::printing {

namespace {

// The shipped list layouts and form designs, each opening its firm's designs.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static because the returned span only points at the array, which therefore has to outlive
    // the call.
    static constexpr core::MenuEntry codes[] = {
        formClass("3305", "Tflistdizmas"),
        formClass("3306", "TflistdizmasF"),
    };
    return codes;
}

} // namespace

void PrintingModule::registerInto(core::Registry &registry)
{
    parameters::declarePrintingParameters(registry.part<core::ParameterDeclarations>());
    registry.part<framework::PrintList>().opener = &rapharmMaslisAc;
    registry.part<framework::ListDesignEditor>().opener = &rapharmLstAc;
    framework::FormClasses &classes = registry.part<framework::FormClasses>();
    // The name repeats the one in menu entry 3305; the list kind given here is all that separates
    // this factory from the next.
    classes.registerClass(QStringLiteral("Tflistdizmas"),
                          [](core::Session &session) { return new Tflistdizmas(session, ListKind); });
    classes.registerClass(QStringLiteral("TflistdizmasF"),
                          [](core::Session &session) { return new Tflistdizmas(session, FormKind); });
    registry.part<core::MenuEntries>().add(menuCodes());
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("form2pdfAc"), &form2pdfAc);
}

} // namespace vexa::printing
