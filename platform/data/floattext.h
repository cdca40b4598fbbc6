#pragma once

#include <QString>

namespace vexa::platform {

/// The text of a double as QString::number(value, 'g', 15) writes it, with a
/// decimal comma for the point: "1234,5", "0,3" for 0.1 + 0.2, "1e+16",
/// "1,5e-07"; "0" for -0. Grids and exports write every number of a list
/// this way.
QString floatText(double value);

} // namespace vexa::platform
