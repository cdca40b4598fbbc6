#pragma once

#include <array>

class QToolButton;
class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

/// The header texts TEKACIK1 … TEKACIK15 of a quotation or an order.
constexpr int HeaderTexts = 15;

/// The "..." buttons (BitBtn1 … BitBtn15) right of each header text that
/// `page` shows, each running pickHeaderText for its number; nullptr for a
/// text the page lacks.
std::array<QToolButton *, HeaderTexts> addHeaderTextButtons(core::Session &session, QWidget &page, platform::Dataset &header);

/// The code list "TEKACIK" + `number` offered; the chosen code's ACIKLAMA
/// written into TEKACIK + `number` of `header`, put into edit.
void pickHeaderText(core::Session &session, platform::Dataset &header, int number);

} // namespace vexa::quotations
