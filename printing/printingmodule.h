#pragma once

#include "core/registry/module.h"

namespace vexa::printing {

/// The printing layer as the application sees it: its parameters, the
/// print list every document form's design item opens (framework::PrintList),
/// the list-design editor of every "Liste Dizaynı" button
/// (framework::ListDesignEditor), and the design menus "3305" (the list
/// layouts, "Tflistdizmas") and "3306" (the form designs, "TflistdizmasF").
class PrintingModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::printing
