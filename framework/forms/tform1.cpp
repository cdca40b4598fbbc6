/*
 * Runs a card form directly on the derived form's own table dataset. setTable must come before
 * MasterShow, which shows the list and opens the table if needed; the entry page then loads its
 * record from that table. Leaving or releasing a record cancels a pending edit and gives up its
 * lock.
 */
#include "framework/forms/tform1.h"

#include "core/session/session.h"
#include "platform/data/querydataset.h"


namespace vexa::framework {

TForm1::TForm1(core::Session &session, QWidget *parent)
    : TfBaseFormDB(session, FormKind::Card, parent)
{
    setObjectName(QStringLiteral("Form1"));
}

TForm1::~TForm1() = default;

void TForm1::setTable(platform::QueryDataset &table, const QString &componentName, const QString &tableName)
{
    m_table = &table;
    m_code = componentName.trimmed().toUpper();
    m_name = withoutOwner(tableName);
    bindTable(table, m_name);
}

platform::Dataset *TForm1::findDataset(const QString &componentName)
{
    // Compared without regard to case, because m_code is stored trimmed and in upper case.
    if (componentName.compare(m_code, Qt::CaseInsensitive) == 0)
        return m_table;
    return TfBaseFormDB::findDataset(componentName);
}

platform::QueryDataset &TForm1::table() const
{
    return *m_table;
}

void TForm1::MasterShow()
{
    paintInContentColour(session(), *this);
    // Must be read before the table is opened below; releaseRecord uses it to decide whether to
    // close the table.
    m_wasOpen = m_table->isActive();
    createLookupFields();
    showList({m_code, m_name, m_code, &m_table->database(), {}});
    if (!m_table->isActive()) {
        m_table->open();
        m_table->first();
        // A window opened on its entry page (page "1") shows the list's row,
        // which the entry page could not find in the table not yet open.
        if (entryPageActive())
            loadEntryRecord();
    }
}

void TForm1::loadEntryRecord()
{
    loadTableRecord(*m_table);
}

void TForm1::leaveEntryRecord()
{
    // The edit is dropped before the lock is released, so the record is not unlocked with changes
    // still pending.
    if (m_table->isEditing())
        m_table->cancel();
    editor().unlock();
}

void TForm1::releaseRecord()
{
    if (m_table->isEditing())
        m_table->cancel();
    editor().unlock();
    // A table that was already open before MasterShow is left open for whoever opened it.
    if (!m_wasOpen)
        m_table->close();
}

} // namespace vexa::framework
