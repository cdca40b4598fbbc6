#pragma once

#include "framework/forms/lineswriter.h"
#include "framework/forms/recordeditor.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::framework {

/// A document saved and deleted without a window as the master/detail base
/// does it, for what fills and saves a document by itself (the tests, the
/// benchmarks, another document's call): the record editor on the header
/// (a buffer, the table and its key columns, messages that name the
/// record), whose edit takes the document's lock, and the lines through the
/// document's line table: written inside the save's transaction before the
/// document's own `linesWritten`, removed before the header. The document's
/// other steps are its binding's, bound to `editor()` by the caller after
/// the constructor (its removal step then runs before the lines').
class DocumentEditor
{
public:
    /// The document's steps in the save and the deletion.
    struct Steps
    {
        /// Before the save's transaction: the checks and what speaks.
        std::function<void()> checkSave;
        /// Inside the transaction, once the lines are stored.
        std::function<void()> linesWritten;
        /// Once committed.
        std::function<void()> saved;
        /// The deletion's checks; platform::Abort when they refuse.
        std::function<void()> checkDeletion;
    };

    DocumentEditor(core::Session &session, platform::Dataset &header, platform::MemoryDataset &lines, const QString &table,
                   const QString &keyColumn, const LineTable &lineTable, Steps steps);
    DocumentEditor(const DocumentEditor &) = delete;
    DocumentEditor &operator=(const DocumentEditor &) = delete;

    RecordEditor &editor() { return m_editor; }

    /// The save of the header being edited, a line being edited posted
    /// first; `openerCheck` runs after the document's checks. Refusals and
    /// failures are told and end in platform::Abort.
    void save(const std::function<void()> &openerCheck = {});
    /// Deletes the stored document being shown; false when the lock or a
    /// check refused it or the delete failed (told).
    bool remove();

private:
    QVariantList key() const;

    platform::Dataset &m_header;
    platform::MemoryDataset &m_lines;
    QString m_keyColumn;
    RecordEditor m_editor;
    LinesWriter m_writer;
    Steps m_steps;
};

} // namespace vexa::framework
