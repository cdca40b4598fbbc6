#pragma once

#include "platform/db/database.h"

#include <QDateTime>

#include <initializer_list>
#include <utility>

namespace vexa::testing {

/// The dollar ("D") of the firm's rates, bought and sold at each rate from
/// its time on.
inline void insertDollarRates(platform::Database &db, std::initializer_list<std::pair<QDateTime, double>> rates)
{
    for (const auto &[from, rate] : rates)
        db.exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('D', :T, :S, :S)"),
                {{QStringLiteral("T"), from}, {QStringLiteral("S"), rate}});
}

} // namespace vexa::testing
