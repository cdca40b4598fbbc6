#pragma once

#include "framework/grid/gridsearch.h"
#include "framework/lookups/lookuprequest.h"

#include <QColor>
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

/// What a text of the search box asks of the list.
enum class SearchRequest {
    /// Focus the first row, from the focused one on, that the text matches.
    Locate,
    /// "*text*" (longer than two characters): read the list again with the
    /// rows whose search field contains the text.
    Contains,
    /// Any other text beginning with "*": nothing yet.
    Incomplete,
};

SearchRequest searchRequestOf(const QString &text);

/// The lookup list without its window: the rows of a table in the columns of
/// its list design, a search field chosen among those columns, and the
/// values a confirmed row returns. Every query runs on the connection given;
/// the lists read in a read-only transaction of their own with the lists'
/// time limit (openListQuery).
///
/// The statement is "select <design columns with the table's key columns>
/// from <table>", "where 1=1", "and" the request's filter (its `:NAME`
/// placeholders bound from the request's dataset) with its condition, the
/// authorisation filter of a table whose dictionary has YETKIKODU, the
/// table's top-level condition (LookupTables) and a contains condition of
/// the search field, "order by" the search field; a request's select text
/// replaces it whole. A table whose rules name a master key gets a level of
/// sub-rows, the rows whose detail key holds a row's master key.
///
/// Names are checked before they stand in SQL: the table against the
/// dictionary and the database's tables and views, the search and order
/// fields, the rules' keys and the return fields against the list's columns
/// and query; a bad one throws platform::UserError naming it.
class LookupList
{
public:
    /// Builds the levels from the list design and opens the list on its
    /// first column as search field. The request's table must not be blank.
    LookupList(core::Session &session, const LookupRequest &request, platform::Database &db);
    ~LookupList();
    LookupList(const LookupList &) = delete;
    LookupList &operator=(const LookupList &) = delete;

    const LookupRequest &request() const;
    /// The list design read: the request's list code, else "L_" + table.
    const QString &designCode() const;
    /// The request's caption, replaced by the design's title and, for a
    /// code list ("OKOD"), by the code group's description.
    const QString &caption() const;

    /// The rows and their view.
    GridLevel &level() const;
    platform::QueryDataset &rows() const;
    /// The sub-rows and their view, beneath `level()`; null without.
    GridLevel *subLevel() const;
    platform::QueryDataset *subRows() const;

    /// The columns the list can be searched by, as the list opened: their
    /// captions and, at the same index, their fields.
    const QStringList &searchCaptions() const;
    const QStringList &searchFields() const;
    /// The chosen search field's index, -1 for a list without columns.
    int searchIndex() const;
    QString searchField() const;

    /// Chooses a search field: its column moves to the front of both levels,
    /// and the list is read again ordered by it, with only the rows whose
    /// search field contains `containing` when that is given.
    void chooseSearchField(int index, const QString &containing = QString());

    /// What the search box asks as its text changes (search as you type):
    /// locating a row (by the search field, or any column with
    /// SearchScope::AllColumns), or reading the rows that contain the text.
    /// Errors of the search are ignored: it simply finds nothing.
    SearchRequest search(const QString &text, SearchScope scope);
    /// The next matching row after the focused one (F3); false without one.
    bool findNext(const QString &text, SearchScope scope);

    /// The table's check before the list shows (LookupListRules::beforeShow),
    /// given the request's filter and condition with their values.
    void beforeShow();

    /// The return fields' values of the focused row (a sub-row when one has
    /// the focus), in the order asked, an empty value in its place; none on
    /// an empty list.
    LookupResult chosen() const;

    /// The background the table's rules give a record of `level`, or an
    /// invalid colour.
    QColor rowColour(const GridLevel &level, int recNo) const;
    bool hasRowColours() const;

    /// The balance window of the table, for the focused row; false when the
    /// table has none.
    bool openBalanceWindow();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
