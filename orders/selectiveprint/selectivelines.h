#pragma once

#include "framework/forms/liststatement.h"

#include <QList>
#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::orders {

/// The lines of order `sipno` for the selective print: the tick SEC ("H"),
/// every SIPH column, the stock's name STOKADI and the stock card columns
/// of `stockColumns` (SIPSTSQL, checked by printing::stockColumns; a column
/// the line has already keeps the line's), in SIRANO order. With `ticked`,
/// only those lines (bound SIPHNO keys; none ticked: no line).
framework::SqlStatement selectiveLines(core::Session &session, const QString &stockColumns, double sipno,
                                       const std::optional<QList<double>> &ticked = std::nullopt);

} // namespace vexa::orders
