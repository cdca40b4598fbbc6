#pragma once

#include "tools/sysdef/sysdefmodel.h"

#include <QString>

namespace vexa::tools {

/// Reads one system-definition source (the format of docs/sysdef-format.md)
/// into the model: table blocks and their extensions and declarations,
/// data-row tables, row blocks, and the screen, design and menu blocks. A
/// source builds on the model that earlier sources made (`like`, `extend
/// table`). Checks what the source can show by itself (type letters,
/// duplicate columns, keys over missing columns, malformed lines); the checks
/// across all sources are the compiler's.
class SourceParser
{
public:
    /// Appends what `text` says to `model`; throws CompileError naming
    /// `fileName` and the line.
    static void parse(const QString &fileName, const QString &text, SysdefModel &model);
};

} // namespace vexa::tools
