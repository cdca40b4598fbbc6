#pragma once

#include "tools/sysdef/sysdefmodel.h"

#include <QString>

namespace vexa::tools {

/// Reads one system-definition source (the format of docs/sysdef-format.md)
/// into the model: table blocks, data-row tables and row blocks. Checks what
/// one block can show by itself (type letters, duplicate columns, keys over
/// missing columns, malformed lines); the checks across files are the
/// compiler's.
class SourceParser
{
public:
    /// Appends what `text` says to `model`; throws CompileError naming
    /// `fileName` and the line.
    static void parse(const QString &fileName, const QString &text, SysdefModel &model);
};

} // namespace vexa::tools
