#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

// The document store: files copied under the store's root (documentroot.h:
// the folder of parameter DOCPATH, which every workstation mounts, or the
// firm's own folder in the data folder), in the folder of the owner's
// kind, optionally in sub-folders, one BELGE row per file (docs/documents.md).

/// Where below the kind folder a new document goes.
enum class FolderChoice {
    /// The given sub-folder; without one the user picks a folder inside the
    /// kind folder ("Yükleme Yapılacak Klasör"), cancelling stores nothing.
    Ask,
    /// The given sub-folder (blank: the kind folder itself), asking nothing.
    AsGiven,
    /// The given sub-folder below the user's group and user code where the
    /// owner's kind has those levels (quotations, price requests).
    Personal,
};

/// Whether the source file is copied into the store now.
enum class SourceFile {
    /// It must exist and is copied; a name taken in the folder is asked
    /// about ("Dosya farklı isimle kopyalansınmı?"): the next free numbered
    /// name, or the file replaced.
    Copied,
    /// The caller writes the file at the returned path afterwards.
    WrittenLater,
};

enum class DocumentRow { Inserted, NotInserted };

/// Whether the checks' warnings are shown.
enum class StoreMessages { Show, Silent };

/// What Dokuman_Ekle stores, and for which owner.
struct DocumentAddition
{
    /// The source file's full path.
    QString fileName;
    /// The name the file is stored under; blank: the source's. Either is
    /// reduced to its base name.
    QString targetName;
    QString title;
    /// The owner's BELGE key columns; the first chooses the kind folder and
    /// the personal levels. Every one but YETSER is written into the row.
    QStringList documentKeys;
    /// The owner's fields giving their values, position for position.
    QStringList ownerFields;
    /// The owning record, or none: then `values`, position for position
    /// with `documentKeys`.
    const platform::Dataset *owner = nullptr;
    QVariantList values;
    /// The sub-folder below the kind folder, levels separated by "\".
    QString subFolder;
    FolderChoice folder = FolderChoice::Ask;
    SourceFile source = SourceFile::Copied;
    DocumentRow row = DocumentRow::Inserted;
    StoreMessages messages = StoreMessages::Show;
};

/// What Dokuman_Ekle did.
struct StoredDocument
{
    /// The stored file's full path; empty when nothing was stored.
    QString storedPath;
    /// The sub-folder used (given or picked), without personal levels.
    QString subFolder;

    bool stored() const { return !storedPath.isEmpty(); }
};

/// The column names of a document's key or owner list, blanks and the
/// blanks around each name dropped.
QStringList nonBlank(const QStringList &names);

/// Adds a file to the store: checks the lists, the root, an unsaved owner
/// ("Önce kaydetmelisiniz") and the source, finds the folder, copies the
/// file and writes its BELGE row (DOCSPECFOLD the sub-folder with its
/// personal levels). A check that fails warns (with StoreMessages::Show)
/// and stores nothing; a failed copy always warns "Dosya kopyalanamadı."
/// and writes no row.
StoredDocument Dokuman_Ekle(core::Session &session, const DocumentAddition &addition);

/// The folder of the file of the BELGE row at the cursor of `rows`: the
/// row's own DOCPATH when it has one, else the root, the kind folder and
/// DOCSPECFOLD, each level found ignoring case. Empty without a row, and
/// without a root (NoDocumentRoot, warned).
QString Dokuman_Klasor(core::Session &session, const platform::Dataset &rows);

/// Opens the document of the BELGE row at the cursor with the program the
/// desktop associates with it; a content kept in BELGEBLOB is written into a
/// new folder of its own in the work folder and opened from there.
void Dokuman_Ac(core::Session &session, const platform::Dataset &rows);

/// Writes a copy of the document of the row at the cursor to `target`,
/// replacing a file there; false when it could not.
bool copyDocumentTo(core::Session &session, const platform::Dataset &rows, const QString &target);

/// Deletes the BELGE row `docNo` (its file stays); the rows it deleted.
int removeDocumentRow(core::Session &session, const QVariant &docNo);

/// Stores files dropped on a list of documents, in the shell's order, for
/// the owner the lists name: the user picks the folder once, with the first
/// file, and every file goes there; the first file not stored ends the
/// drop. Returns how many were stored.
int storeDroppedFiles(core::Session &session, const QStringList &files, const QStringList &documentKeys,
                      const QStringList &ownerFields, const platform::Dataset *owner);

} // namespace vexa::framework
