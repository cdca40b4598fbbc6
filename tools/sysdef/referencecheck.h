#pragma once

#include "tools/sysdef/sysdefmodel.h"

namespace vexa::tools {

/// The checks across all sources of what one part names in another: the
/// dictionary's relations (PDOSYA, PSAHA, RLTNDOSYA), the tables, columns and
/// lookups of screens, the tables and columns of list and report designs,
/// the lookups and free conditions of queries, designs, screens and queries
/// given twice, the modules of the right catalogue, and
/// the parameters' groups, captions and kinds (no credential of an outside
/// service among them). A reference may name a table or column that
/// no source defines only when a `declare table` promises it; a declaration
/// that a definition has made true is itself a fault, so none outlives its
/// reason.
class ReferenceCheck
{
public:
    /// Throws CompileError at the line that names what is missing.
    static void run(const SysdefModel &model);
};

} // namespace vexa::tools
