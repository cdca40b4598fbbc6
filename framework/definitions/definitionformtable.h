#pragma once

namespace vexa::core {
class DefinitionForms;
}

namespace vexa::framework {

/// Registers the definition-form dispatcher's table: for each table whose
/// missing code offers a new record, the card that opens, by its opener's
/// name in core::FormOpeners, and how the opener's call is made from the
/// request (docs/definition-forms.md). A row that needs the "INS" right of
/// a module asks it first ("Bu bölüm için yetkiniz yok"; refused, nothing
/// opens). A card whose opener nobody registered answers "Bu bölüm henüz
/// kullanılamıyor".
void registerDefinitionFormTable(core::DefinitionForms &forms);

} // namespace vexa::framework
