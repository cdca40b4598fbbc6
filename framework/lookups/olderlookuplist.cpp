/*
 * Builds and runs the statement of the older lookup list and keeps its grid columns and search
 * field in step. The constructor settles the caption, column list and condition, fills the columns
 * from the design or, failing that, from the statement's own fields, and then opens the rows
 * through chooseSearchField. Choosing another field later reopens them in that field's order,
 * while locate and chosen work on the rows already open. The state sits in Private, whose open is
 * the one place where the SQL is assembled.
 */
#include "framework/lookups/olderlookuplist.h"

#include "core/dictionary/designfilter.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/grid/columnorder.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/lookups/lookupstatement.h"
#include "framework/lookups/lookuptables.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"

namespace vexa::framework {

using platform::SqlCondition;

struct OlderLookupList::Private
{
    Private(core::Session &session, const LookupRequest &request, platform::Database &db)
        : session(session)
        , request(request)
        , rows(db)
        , level(QStringLiteral("tmpgridLevel"), rows)
    {
    }

    core::Session &session;
    // A copy, so the list does not depend on how long the caller keeps its request.
    const LookupRequest request;
    // Must stay declared before level, whose constructor takes it: members are built in the order
    // of their declaration.
    platform::QueryDataset rows;
    GridLevel level;
    QString caption;
    QString columnList;
    SqlCondition condition;
    QStringList searchCaptions;
    QStringList searchFields;
    int searchIndex = -1;

    void open(const QString &orderField)
    {
        rows.close();
        // A select text is run as it stands, with only the request's own parameters bound. The
        // table condition and the order field are not added, so choosing a search field does not
        // change the order of its rows.
        if (!request.selectText.trimmed().isEmpty()) {
            rows.setSql(request.selectText, request.condition.params());
        } else {
            QString sql = QStringLiteral("select ") + columnList + QStringLiteral(" from ") + request.table
                          + condition.where();
            if (!orderField.isEmpty()) {
                // A column name cannot be bound as a parameter and becomes part of the SQL text,
                // hence the check first.
                SqlCondition::checkIdentifier(orderField);
                sql += QStringLiteral(" order by ") + orderField;
            }
            rows.setSql(sql, condition.params());
        }
        openListQuery(rows);
    }
};

OlderLookupList::OlderLookupList(core::Session &session, const LookupRequest &request, platform::Database &db)
    : d(std::make_unique<Private>(session, request, db))
{
    // Comes first because the table name goes into the design's name and later, unquoted, into the
    // SQL text.
    SqlCondition::checkIdentifier(request.table);
    d->caption = request.caption;
    const ListSetup setup = GridListeAyarla(session, &d->level, QStringLiteral("L_") + request.table);
    if (!setup.title.isEmpty())
        d->caption = setup.title;
    if (request.table.toUpper() == QLatin1String("OKOD")) {
        const QString group = codeListCaption(db, request.filter);
        if (!group.isEmpty())
            d->caption = group;
    }
    d->columnList = withKeyColumns(db, request.table, setup.columnList);
    // Here && joins conditions into one instead of testing them, so the design filter, the
    // request's condition and the authorisation filter all apply together.
    d->condition = core::designFilter(db, {request.filterDesign, request.table, request.filter}, request.dataset)
                   && request.condition
                   && lookupRowFilter(session, db, request.table);
    d->level.options().indicator = true;

    // A design without columns shows every column of the statement, as the
    // plain grid always did; the rows are read once to learn them.
    if (d->level.columnCount() == 0) {
        // No column is known yet, so there is no order field; chooseSearchField opens the rows
        // again below, this time sorted.
        d->open(QString());
        for (int f = 0; f < d->rows.fieldCount(); ++f)
            d->level.addColumn(d->rows.field(f).name());
    }
    for (int c = 0; c < d->level.columnCount(); ++c) {
        d->searchCaptions << d->level.captionOf(c);
        d->searchFields << d->level.column(c).fieldName;
    }
    // Opens the rows in either case: with index -1 the search field is empty and the statement
    // gets no "order by". The check of the return fields below needs the open rows.
    chooseSearchField(d->searchFields.isEmpty() ? -1 : 0);

    // Checked when the list is built, so a wrong return field is reported before the user picks a
    // row, and chosen can ask for the fields by name.
    for (const QString &name : request.fieldsReturned()) {
        if (!name.trimmed().isEmpty() && !d->rows.findField(name))
            throw platform::UserError(QStringLiteral("Listenin sorgusunda %1 alanı yok").arg(name));
    }
}

OlderLookupList::~OlderLookupList() = default;

const LookupRequest &OlderLookupList::request() const { return d->request; }
const QString &OlderLookupList::caption() const { return d->caption; }
GridLevel &OlderLookupList::level() const { return d->level; }
platform::QueryDataset &OlderLookupList::rows() const { return d->rows; }
const QStringList &OlderLookupList::searchCaptions() const { return d->searchCaptions; }
const QStringList &OlderLookupList::searchFields() const { return d->searchFields; }
int OlderLookupList::searchIndex() const { return d->searchIndex; }
QString OlderLookupList::searchField() const { return d->searchFields.value(d->searchIndex); }

void OlderLookupList::chooseSearchField(int index)
{
    // An index out of range becomes -1, for which searchField gives an empty string.
    d->searchIndex = index >= 0 && index < d->searchFields.size() ? index : -1;
    const QString field = searchField();
    // Only the grid column moves. The search fields keep the order they were collected in, so an
    // index held by the window still means the same field.
    if (!field.isEmpty())
        moveColumnFirst(d->level, d->level.findColumn(field, GridLevel::NameMatch::IgnoreCase));
    d->open(field);
}

bool OlderLookupList::locate(const QString &text)
{
    const QString field = searchField();
    // The rows may lack the search field when a select text replaces the design's columns; the
    // search then finds nothing.
    if (field.isEmpty() || !d->rows.isActive() || !d->rows.findField(field))
        return false;
    return d->rows.locate(field, text, platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
}

LookupResult OlderLookupList::chosen() const
{
    if (!d->rows.isActive() || d->rows.isEmpty())
        return std::nullopt;
    QStringList values;
    // An empty name keeps its place: KOD, an empty name and AD give three values, the middle one
    // empty.
    for (const QString &name : d->request.fieldsReturned())
        values << (name.trimmed().isEmpty() ? QString() : d->rows.fieldByName(name).asString());
    return values;
}

bool OlderLookupList::openBalanceWindow()
{
    return d->session.registry().part<LookupTables>().openBalanceWindow(d->session, d->request.table, d->rows);
}

} // namespace vexa::framework
