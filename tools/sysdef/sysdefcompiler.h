#pragma once

#include "tools/sysdef/sysdefmodel.h"

#include <QString>

namespace vexa::tools {

/// Builds the system-definition file from its text sources: the dictionary
/// rows (YDOSYAL, YSAHA, YIND, YINDFIELD) of every `table` block and the data
/// rows of the file's other tables, each row stamped with the program's
/// schema version and product code. Sources are read in the order they are
/// added; a directory is read in file-name order.
class SysdefCompiler
{
public:
    /// The extension of a source file.
    static constexpr const char *SourceSuffix = "sysdef";

    /// Parses one source; throws CompileError ("file:line: message").
    void addSource(const QString &fileName, const QString &text);
    /// Adds every *.sysdef file of `directory`, sorted by name.
    void addDirectory(const QString &directory);

    /// Checks the sources as a whole and writes the SQLite file at `path`,
    /// replacing it only when everything succeeded. Throws CompileError.
    void write(const QString &path) const;

private:
    void checkNames(qsizetype firstNewTable) const;

    SysdefModel m_model;
};

} // namespace vexa::tools
