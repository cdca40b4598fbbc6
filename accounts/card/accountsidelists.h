#pragma once

#include "platform/data/memorydataset.h"

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class Field;
} // namespace vexa::platform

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
    /// Fields the user may only read are filled too.
    void load(const QString &kodu);
    /// Replaces the account's rows with the lists' (its caller's
    /// transaction): a question row needs its code, and a failing insert
    /// throws DbError, so the card's save rolls back.
    void write(const QString &kodu);

    /// Writes `value` into a field of a list, also one the user may only read.
    static void writeShown(platform::Field &field, const QVariant &value);

    /// The card's connection the lists are read from and written to.
    platform::Database &database() const { return m_db; }

private:
    platform::Database &m_db;
};

} // namespace vexa::accounts
