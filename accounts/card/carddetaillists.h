#pragma once

#include "framework/forms/liststatement.h"

#include <QList>
#include <QString>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class QueryDataset;
class SqlCondition;
} // namespace vexa::platform

namespace vexa::accounts {

/// The read-only lists of an account card, each one query on its owner's
/// table by the account's code, in the order the card re-reads them.
enum class DetailList {
    Adresler,
    Aktivite,
    Kisiler,
    Kisit,
    Teknikt,
    Teklif,
    Firsat,
    Siparis,
    Sikayet,
    BTakip,
    DigerTelefon,
    KartRL,
};

/// Every list, in that order.
const QList<DetailList> &detailLists();
/// The table a list reads (for the contracted systems: BTAKIPMGH).
QString detailListTable(DetailList list);
/// Its list design (`L_KARTADRES` …).
QString detailListDesign(DetailList list);

/// The list's statement for the account `kodu`; `rowFilter` (the user's
/// authorisation codes, empty for none) narrows it, qualified for the
/// list's own table.
framework::SqlStatement detailListStatement(DetailList list, const QString &kodu, const platform::SqlCondition &rowFilter);

/// The lists' datasets on the card's connection. A list whose table the
/// firm does not have, or of a card without a code, stays empty; a list
/// whose table has YETKIKODU shows only the rows the user may see.
class AccountDetailLists
{
public:
    AccountDetailLists(core::Session &session, platform::Database &db);
    ~AccountDetailLists();

    platform::QueryDataset &dataset(DetailList list) const;
    /// Re-reads the list for `kodu`; with `column` and `value` given it then
    /// stands on the row holding that value, if any.
    void refresh(DetailList list, const QString &kodu, const QString &column = {}, const QVariant &value = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
