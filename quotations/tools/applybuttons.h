#pragma once

#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace vexa::quotations {

/// The two buttons under a quotation tool's dialog, right-aligned in a row
/// of `layout`: "Uygula" (btnUygula, the default button) runs `apply`
/// through the event dispatcher, "Çıkış" (btnCikis) closes the dialog
/// without a change, as Esc does.
struct ApplyButtons
{
    QPushButton *apply;
    QPushButton *exit;
};

ApplyButtons addApplyButtons(QDialog &dialog, QBoxLayout &layout, const std::function<void()> &apply);

} // namespace vexa::quotations
