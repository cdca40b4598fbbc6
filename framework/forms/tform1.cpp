#include "framework/forms/tform1.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/sqldialect.h"

#include <QTabWidget>

namespace vexa::framework {

namespace {

QString withoutOwner(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    return upper.startsWith(QLatin1String("DBO.")) ? upper.mid(4) : upper;
}

} // namespace

TForm1::TForm1(core::Session &session, QWidget *parent)
    : TfBaseFormDB(session, EditMode::InPlace, parent)
{
    setObjectName(QStringLiteral("Form1"));
}

TForm1::~TForm1() = default;

void TForm1::setTable(platform::QueryDataset &table, const QString &componentName, const QString &tableName)
{
    m_table = &table;
    m_code = componentName.trimmed().toUpper();
    m_name = withoutOwner(tableName);
    // The table's fields are the dictionary's, so that they carry its types,
    // labels and formats, and the form's lookup fields may join them.
    if (table.fieldCount() == 0)
        core::AlanlariOlusturConn(session(), m_name, table, table.database());
    if (table.sql().trimmed().isEmpty())
        table.setSql(QLatin1String("SELECT * FROM ") + platform::SqlDialect::checkedIdentifier(m_name));
    if (!table.updater())
        table.setUpdater(core::UpdateSQLOlusturConn(m_name, table.database()).updater());
    bindRecord(table);
}

platform::Dataset *TForm1::findDataset(const QString &componentName)
{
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
    m_wasOpen = m_table->isActive();
    createLookupFields();
    showList({m_code, m_name, m_code, &m_table->database()});
    if (!m_table->isActive()) {
        m_table->open();
        m_table->first();
    }
}

void TForm1::loadEntryRecord()
{
    if (!m_table->isActive() || !qry().isActive())
        return;
    QVariantList values;
    for (const QString &key : editor().keys())
        values << qry().fieldByName(key).value();
    if (!values.isEmpty() && !m_table->locate(editor().keys(), values)) {
        // Added elsewhere since the table was read, or deleted meanwhile.
        m_table->refresh();
        if (!m_table->locate(editor().keys(), values)) {
            core::UyariGoster(QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."));
            refreshList(false);
            showPage(TabSheet2);
            throw platform::Abort();
        }
    }
    try {
        m_table->edit();
    } catch (const platform::Abort &) {
        // Locked by someone else, or no right to change it: shown read-only.
    }
}

void TForm1::leaveEntryRecord()
{
    if (m_table->isEditing())
        m_table->cancel();
    editor().unlock();
}

void TForm1::releaseRecord()
{
    if (m_table->isEditing())
        m_table->cancel();
    editor().unlock();
    if (!m_wasOpen)
        m_table->close();
}

} // namespace vexa::framework
