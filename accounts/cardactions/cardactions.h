#pragma once

#include "accounts/card/carddetailopenings.h"

#include <optional>

namespace vexa::platform {
class Dataset;
}

namespace vexa::accounts {

enum class CardMenuItem;

/// The window an item of the account card's menu opens for the card's
/// record `card` (its KODU, TELEFON and EMAIL), `fcmodul` being the card's
/// module right: the opener's name and its arguments, the card as sender
/// aside. Nothing for the items the card does itself (the notes and the
/// kind conversions), and nothing for the statement, the movements and the
/// paper documents of a card without a code.
std::optional<DetailOpening> cardMenuOpening(CardMenuItem item, const platform::Dataset &card, const QString &fcmodul);

} // namespace vexa::accounts
