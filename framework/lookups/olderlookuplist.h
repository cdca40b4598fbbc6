#pragma once

#include "framework/lookups/lookuprequest.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class QueryDataset;
}

namespace vexa::framework {

class GridLevel;

/// The older lookup list without its window: the rows of a table in the
/// plain grid's columns of the list design "L_" + table (the request's list
/// code is not used), one search column, and the values a confirmed row
/// returns. Every query runs on the connection given, in a read-only
/// transaction of its own with the lists' time limit (openListQuery).
///
/// The statement is "select <design columns with the table's key columns>
/// from <table>", a "where" of the request's filter (its `:NAME`
/// placeholders bound from the request's dataset) with its condition and
/// the authorisation filter of a table whose dictionary has YETKIKODU, and
/// "order by" the search field; there is no contains search. A request's
/// select text replaces it whole. A design without columns shows every
/// column of the statement.
class OlderLookupList
{
public:
    /// Builds the columns and opens the rows on the first column as search
    /// field. The table must be a plain name; a return field that is no
    /// column of the statement throws platform::UserError naming it.
    OlderLookupList(core::Session &session, const LookupRequest &request, platform::Database &db);
    ~OlderLookupList();
    OlderLookupList(const OlderLookupList &) = delete;
    OlderLookupList &operator=(const OlderLookupList &) = delete;

    const LookupRequest &request() const;
    /// The request's caption, replaced by the design's title and, for a
    /// code list ("OKOD"), by the code group's description.
    const QString &caption() const;

    GridLevel &level() const;
    platform::QueryDataset &rows() const;

    /// The columns the list can be searched by, as the list opened: their
    /// captions and, at the same index, their fields.
    const QStringList &searchCaptions() const;
    const QStringList &searchFields() const;
    /// The chosen search field's index, -1 for a list without columns.
    int searchIndex() const;
    QString searchField() const;
    /// Chooses a search field: its column moves to the front and the rows
    /// are read again in its order.
    void chooseSearchField(int index);

    /// Moves to the first row whose search field begins with `text`,
    /// ignoring case by the Turkish rules; false, and nothing moves, when
    /// no row does.
    bool locate(const QString &text);

    /// The return fields' values of the current row, in the order asked (an
    /// empty name gives an empty value in its place); none on an empty list.
    LookupResult chosen() const;

    /// The balance window of the table, for the current row; false when
    /// the table has none.
    bool openBalanceWindow();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
