#pragma once

#include "tools/sysdef/sysdefmodel.h"

#include <QString>
#include <QStringList>

namespace vexa::tools {

/// Builds the system-definition file from its text sources: the dictionary
/// rows (YDOSYAL, YSAHA, YIND, YINDFIELD) of every `table` block and the data
/// rows of the file's other tables, each row stamped with the program's
/// schema version and product code. Sources are read in the order they are
/// added, a directory in file-name order; a source may build on what an
/// earlier one defines (`like`, `extend table`), and the references across
/// all of them are checked when the file is written.
class SysdefCompiler
{
public:
    /// The extension of a source file.
    static constexpr const char *SourceSuffix = "sysdef";

    /// Parses one source; throws CompileError ("file:line: message").
    void addSource(const QString &fileName, const QString &text);
    /// Reads one source file.
    void addFile(const QString &path);
    /// Adds every *.sysdef file of `directory`, sorted by name.
    void addDirectory(const QString &directory);
    /// A folder as addDirectory, anything else as addFile.
    void addInput(const QString &path);

    /// Checks the sources as a whole, numbers the keys of the screen, design
    /// and menu blocks and writes the SQLite file at `path`, replacing it
    /// only when everything succeeded. Throws CompileError.
    void write(const QString &path) const;

    /// Writes the row types of `tables` (RowTypeSource) for the module
    /// `module` into `folder`, a header and a source file each; a file whose
    /// text is unchanged is left alone, so that nothing recompiles for it.
    /// Throws CompileError for a table that is not defined or whose table
    /// line does not say `rowtype`.
    void writeRowTypes(const QString &module, const QStringList &tables, const QString &folder) const;

private:
    SysdefModel m_model;
};

} // namespace vexa::tools
