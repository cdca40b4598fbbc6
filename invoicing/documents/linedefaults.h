#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}
namespace vexa::stock {
struct LinePrice;
}

/// What a document line takes from its account and its stock's price
/// lists, shared by the slips, waybills and orders.
namespace vexa::invoicing {

/// The account's three discounts (KART.CISK, CISK2, CISK3) into the line's
/// ISKONTO, ISKONTO2 and ISKONTO3 that are 0; nothing for a blank or
/// unknown account.
void takeAccountDiscounts(core::Session &session, platform::Dataset &line, const QString &account);

/// The price the stock's lists gave into the line: FIYAT, DOVKOD, BIRIM and
/// ACIKLAMA.
void takeLinePrice(platform::Dataset &line, const stock::LinePrice &price);

} // namespace vexa::invoicing
