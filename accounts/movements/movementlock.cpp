#include "accounts/movements/movementlock.h"

#include "core/locks/recordlocks.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

namespace vexa::accounts {
namespace {

const QString Table = QStringLiteral("CARIHAR");
const QStringList Keys{QStringLiteral("CREFNO")};

// The locks address a record through a dataset standing on it.
void withRecord(double crefno, const std::function<void(const platform::Dataset &)> &use)
{
    platform::MemoryDataset record;
    record.addField(QStringLiteral("CREFNO"), platform::FieldType::Float);
    record.open();
    record.append();
    record.fieldByName(QStringLiteral("CREFNO")).setValue(crefno);
    record.post();
    use(record);
}

} // namespace

MovementLock::MovementLock(core::Session &session, double crefno)
    : m_session(session)
    , m_crefno(crefno)
{
    withRecord(crefno, [this](const platform::Dataset &record) {
        m_held = core::KayitKilitle(m_session, Table, record, Keys);
    });
}

MovementLock::~MovementLock()
{
    if (!m_held)
        return;
    try {
        withRecord(m_crefno, [this](const platform::Dataset &record) { core::KayitKilitCoz(m_session, Table, record, Keys); });
    } catch (...) {
        // A lock that cannot be released now goes with the program's start-up clean-up.
    }
}

} // namespace vexa::accounts
