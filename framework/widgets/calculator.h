#pragma once

#include <optional>

class QWidget;

namespace vexa::framework {

/// The small calculator ("Hesap Makinesi") of the number edits and the line
/// grids: a pocket calculator that works left to right, opened modally on
/// `start`. Digits, ",", "+ - * /", "=", Backspace and Delete ("C") come
/// from its keys or the keyboard; Enter or "Tamam" computes and takes the
/// result, Esc leaves without one (nothing).
std::optional<double> openCalculator(double start, QWidget *parent);

} // namespace vexa::framework
