#pragma once

#include <QString>

class QDate;

namespace vexa::platform {
class Dataset;
}

namespace vexa::accounts {

enum class CardMenuItem;

/// The question a kind conversion asks before it changes the card, e.g.
/// "Aday/Cari geçiş yapılacak. Devam edecekmisiniz?".
QString kindConversionQuestion(CardMenuItem item);

/// What a kind conversion makes of the card's record: a card that is not a
/// customer's becomes one, and takes `bugun` as the day it first became a
/// customer (RECGECTAR) unless it has such a day already; a customer's card
/// becomes one of the item's kind.
void convertKind(platform::Dataset &card, CardMenuItem item, const QDate &bugun);

} // namespace vexa::accounts
