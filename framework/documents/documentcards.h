#pragma once

#include "core/registry/module.h"

namespace vexa::framework {

/// The document store's forms: the document-tracking card by its opener's
/// name (`evraktAc`, menu "2510") in core::FormOpeners, and the root a blank
/// DOCPATH stands for (core::ParameterDefaults). The store-wide list
/// (`Tfbelge`, menu "3417") is a form the menu makes by class name
/// (FormClasses). The owner kinds (DocumentKinds) and the template
/// chooser's sender kinds (DocumentSenderKinds) come from the subsystems
/// that own them.
class DocumentCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::framework
