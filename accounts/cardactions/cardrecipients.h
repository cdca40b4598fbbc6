#pragma once

#include "messaging/mailrequest.h"

namespace vexa::platform {
class Database;
class Dataset;
} // namespace vexa::platform

namespace vexa::accounts {

/// Which two columns of an account and its contact persons a message goes to.
enum class RecipientChannel {
    Sms,  ///< CEPTEL, CEPTEL2
    Mail, ///< EMAIL, EMAIL2
};

/// The recipients of a message from the account card `card` (its record):
/// the account itself with its first column (its code and name, even when
/// the column is empty), its second column when filled (the code only when
/// the first is empty), then each contact person (KART rows under the
/// account's code, by name) with each filled column, without a code. The
/// window the list is handed to keeps the valid numbers or addresses. An
/// account without a code has no contacts.
messaging::AliciListesi cardRecipients(platform::Database &db, const platform::Dataset &card, RecipientChannel channel);

} // namespace vexa::accounts
