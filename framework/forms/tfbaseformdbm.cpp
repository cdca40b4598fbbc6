/*
 * Edits one row of a table through the in-memory copy dSet, bound to the record editor in buffer
 * mode by the constructor. MasterShow needs cTblName set first: it settles the connection, gives
 * dSet its fields and shows the list. Leaving or releasing a record closes the buffer before the
 * lock is dropped.
 */
#include "framework/forms/tfbaseformdbm.h"

#include "core/dictionary/fielddictionary.h"
#include "core/session/session.h"
#include "core/text/textroutines.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QLineEdit>

namespace vexa::framework {

TfBaseFormDBM::TfBaseFormDBM(core::Session &session, QWidget *parent)
    : TfBaseFormDB(session, FormKind::SingleTable, parent)
    , dSet(*new platform::MemoryDataset)
    , m_buffer(&dSet)
{
    setObjectName(QStringLiteral("fBaseFormDBM"));
    bindRecord(dSet, EditMode::Buffer);
}

TfBaseFormDBM::~TfBaseFormDBM()
{
    // Runs while dSet still exists, since members are destroyed after this body.
    destroyPages();
}

bool TfBaseFormDBM::TempWorking() const
{
    return editor().tempWorking;
}

void TfBaseFormDBM::setTempWorking(bool working)
{
    editor().tempWorking = working;
}

QStringList TfBaseFormDBM::cPKey() const
{
    return editor().keys();
}

void TfBaseFormDBM::MasterShow()
{
    platform::Database &connection = conn ? *conn : session().DBConn;
    // Stored back, so later readers of conn find the connection in use.
    conn = &connection;
    core::AlanlariOlusturConn(session(), cTblName, dSet, connection);
    createLookupFields();
    const QString table = cTblName.trimmed().toUpper();
    // With cTblName " koy " and cLstName empty, both names become "KOY".
    showList({table, table, cLstName.trimmed().isEmpty() ? table : cLstName.trimmed().toUpper(), &connection, {}});
}

void TfBaseFormDBM::Data2Temp()
{
    if (qry().isActive())
        editor().Data2Temp(qry());
}

void TfBaseFormDBM::Temp2Data()
{
    editor().Temp2Data();
}

QString TfBaseFormDBM::searchText() const
{
    return core::TurkceBuyukHarf(edt_ara->text());
}

void TfBaseFormDBM::loadEntryRecord()
{
    loadBufferedRecord(MissingRow::Empty);
}

void TfBaseFormDBM::leaveEntryRecord()
{
    if (dSet.isActive()) {
        dSet.cancel();
        dSet.close();
    }
    editor().unlock();
}

void TfBaseFormDBM::releaseRecord()
{
    dSet.close();
    editor().unlock();
}

void TfBaseFormDBM::BeforePostCalistir()
{
    if (u4BeforePost)
        u4BeforePost(this);
}

} // namespace vexa::framework
