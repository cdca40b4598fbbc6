/*
 * Ties a record editor on the header to a writer of the lines, so that one save or removal covers
 * both. The constructor hooks the lines into the editor's callbacks; save() and remove() then add
 * only the document's own steps around the editor's. The key is read from the header whenever a
 * callback runs, not kept from the constructor.
 */
#include "framework/forms/documenteditor.h"

#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

namespace vexa::framework {

DocumentEditor::DocumentEditor(core::Session &session, platform::Dataset &header, platform::MemoryDataset &lines,
                               const QString &table, const QString &keyColumn, const LineTable &lineTable, Steps steps)
    : m_header(header)
    , m_lines(lines)
    , m_keyColumn(keyColumn)
    , m_editor(session, header, EditMode::Buffer)
    , m_writer(session.DBConn, lineTable)
    , m_steps(std::move(steps))
{
    m_editor.setTable(table, session.DBConn);
    m_editor.setKeyColumns({keyColumn});
    m_editor.messageDetail = MessageDetail::Named;
    // What the master/detail base binds: the lines, then the document's
    // own step.
    m_editor.writeDetails = [this] {
        m_writer.write(key(), m_lines);
        if (m_steps.linesWritten)
            m_steps.linesWritten();
    };
    m_editor.beforeRemove = [this] { m_writer.remove(key()); };
}

QVariantList DocumentEditor::key() const
{
    return {m_header.fieldByName(m_keyColumn).value()};
}

void DocumentEditor::save(const std::function<void()> &openerCheck)
{
    // Posted before the checks run, so that they and the writer see the line's last values.
    if (m_lines.isActive() && m_lines.isEditing())
        m_lines.post();
    m_editor.save(
        [&] {
            if (m_steps.checkSave)
                m_steps.checkSave();
            if (openerCheck)
                openerCheck();
        },
        [this] {
            if (m_steps.saved)
                m_steps.saved();
        });
}

bool DocumentEditor::remove()
{
    try {
        if (m_steps.checkDeletion)
            m_steps.checkDeletion();
    } catch (const platform::Abort &) {
        // Only Abort counts as a refusal; another exception passes on to the caller.
        return false;
    }
    return m_editor.remove();
}

} // namespace vexa::framework
