#pragma once

class QString;

namespace vexa::testing {

/// The folder of the firm templates of this build.
QString firmTemplateFolder();
/// The libraries whose code builds the schema, `|`-separated: a template
/// is built again when one of them changes.
QString schemaLibraries();

} // namespace vexa::testing
