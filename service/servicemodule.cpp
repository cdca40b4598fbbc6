#include "service/servicemodule.h"
#include "service/devicelookups.h"
#include "service/servicewords.h"

#include "core/dictionary/definitionforms.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/db/query.h"

namespace vexa::service {

namespace {

/// A new device card starts from the account it was typed for, the code and
/// the account's address, district, city and telephone.
std::optional<QStringList> deviceCardDefaults(const core::NewRecordRequest &r)
{
    if (r.extra.trimmed().isEmpty())
        return QStringList{r.code};
    platform::Query q(r.session.DBConn, QStringLiteral("SELECT ADRES, SEMT, ILCE, SEHIR, TELEFON FROM KART WHERE KODU = :KODU"));
    q.bind(QStringLiteral("KODU"), r.extra).exec();
    const bool found = q.next();
    const auto part = [&](const char *column) { return found ? q.text(QLatin1String(column)) : QString(); };
    return QStringList{r.extra, r.code, part("ADRES"), part("SEMT"), part("SEHIR"), part("TELEFON")};
}

} // namespace

void ServiceModule::registerInto(core::Registry &registry)
{
    registry.part<core::DefinitionForms>().registerDefaults(QStringLiteral("TEKNIKT"), deviceCardDefaults);
    registerDeviceLookups(registry);
    registerServiceWords(registry);
}

} // namespace vexa::service
