#include "invoicing/waybilltools/waybilloutput.h"

#include "core/dictionary/valuelookup.h"
#include "core/text/textroutines.h"
#include "platform/db/sqlcondition.h"

namespace vexa::invoicing {

using namespace Qt::StringLiterals;

QString waybillExcelName(parameters::WaybillExcelName naming, const QString &kodu, const QString &evrakNo)
{
    QString name;
    switch (naming) {
    case parameters::WaybillExcelName::Number:
        name = evrakNo.trimmed();
        break;
    case parameters::WaybillExcelName::AccountAndNumber:
        name = kodu.trimmed() + evrakNo.trimmed();
        break;
    case parameters::WaybillExcelName::Account:
        name = kodu.trimmed();
        break;
    }
    return core::DosyaAdiTemizle(name).trimmed();
}

QString waybillMailAddress(core::Session &session, const QString &sipVeren)
{
    if (sipVeren.trimmed().isEmpty())
        return {};
    return core::DegerAl(session, u"KART"_s, u"EMAIL"_s, platform::SqlCondition::equals(u"KODU"_s, sipVeren.trimmed()))
        .trimmed();
}

} // namespace vexa::invoicing
