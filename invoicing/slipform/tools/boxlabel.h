#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::invoicing {

/// The address a slip's box labels carry: its address code when it is not
/// blank, else the account's district and city ("SEMT/SEHIR").
QString boxLabelAddress(platform::Database &db, const QString &account, const QString &addressCode);

} // namespace vexa::invoicing
