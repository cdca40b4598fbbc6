#pragma once

#include "platform/db/sqlparam.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::edocuments {

struct ExportKind;

/// What an export file took.
struct ExportOutcome
{
    /// The records written into the file.
    int written = 0;
    /// The records marked `LAKTAR` "E" by this export (one listed as
    /// exported already stays marked and is not counted).
    int marked = 0;
    /// The keys of the ticked records that were listed as not exported and
    /// that another workstation exported before the file was written: left
    /// out of the file.
    QStringList exportedMeanwhile;
};

/// The listing's statement of `kind` with its parameters: the columns the
/// file writes, "E" as `SEC` and `LAKTAR`; a document kind's `FISTURU` and
/// the days from `start` to `end`, both whole; without `listExported` only
/// records not yet exported.
struct ExportListing
{
    QString sql;
    platform::SqlParams params;
};
ExportListing exportListing(const ExportKind &kind, const QDate &start, const QDate &end, bool listExported);

/// Moves every file of `folder` whose name matches `mask` ("CARI*.*") into
/// its subfolder "arsiv" under its own name; a file whose name is taken
/// there stays where it is.
void XMLmove(const QString &folder, const QString &mask);

/// Writes the file `fileName` into `folder` from the ticked records (`SEC`
/// "E") of `list`, the listing of `kind`, and marks them exported, as one
/// step for every workstation: in one transaction under the lock of the
/// kind's table, the ticked records listed as not exported that another
/// workstation has marked since are left out; the document is written
/// under a temporary name; the older files of the kind go to "arsiv"
/// (XMLmove); the records not yet marked are marked; only then is the file
/// given its name, and the transaction committed. A failure (DbError,
/// UserError for the file) leaves neither the file nor a mark.
ExportOutcome exportFile(core::Session &session, const ExportKind &kind, const QString &folder,
                         const QString &fileName, const platform::Dataset &list);

} // namespace vexa::edocuments
