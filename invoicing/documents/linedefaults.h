#pragma once

#include <QString>

#include <array>
#include <optional>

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

/// An account's three discounts (KART.CISK, CISK2, CISK3); none for a
/// blank or unknown account.
using AccountDiscounts = std::optional<std::array<double, 3>>;
AccountDiscounts readAccountDiscounts(core::Session &session, const QString &account);

/// The account's discounts into the line's ISKONTO, ISKONTO2 and ISKONTO3
/// that are 0.
void takeAccountDiscounts(platform::Dataset &line, const AccountDiscounts &discounts);
/// The same, the discounts read first.
void takeAccountDiscounts(core::Session &session, platform::Dataset &line, const QString &account);

/// The price the stock's lists gave into the line: FIYAT, DOVKOD, BIRIM and
/// ACIKLAMA.
void takeLinePrice(platform::Dataset &line, const stock::LinePrice &price);

} // namespace vexa::invoicing
