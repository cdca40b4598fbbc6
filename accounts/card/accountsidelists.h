#pragma once

#include "platform/data/memorydataset.h"

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::accounts {

/// The three small lists saved with an account card: its answers to the
/// control questions (KARTSORU), its sectors (KARTSEKTOR) and the product
/// groups it may be sold (KARTPAZURUN). Each is an in-memory copy with the
/// dictionary's fields, loaded with the card and written back as a whole in
/// the card's save transaction, so a save never loses rows it did not show.
class AccountSideLists
{
public:
    AccountSideLists(core::Session &session, platform::Database &db);

    platform::MemoryDataset tmpKartSoru;
    platform::MemoryDataset tmpKartSektor;
    platform::MemoryDataset tmpKartPazUrun;

    /// Reads the rows of the account `kodu`; an empty code empties them.
    void load(const QString &kodu);
    /// Replaces the account's rows with the lists' (its caller's
    /// transaction): a question row needs its code, and a failing insert
    /// throws DbError, so the card's save rolls back.
    void write(const QString &kodu);

private:
    platform::Database &m_db;
};

} // namespace vexa::accounts
