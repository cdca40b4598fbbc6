/*
 * Builds a lookup list's grid levels, composes its SQL and answers searches and choices on the
 * rows read. The constructor checks names, applies the list design and stores the column list and
 * conditions; only then does chooseSearchField run the first query through Private::open. Later
 * "*text*" searches take the same path, so each reading is composed from the same stored parts
 * plus the current search field and text. Where the rules name a master key, every opening of the
 * main rows also reads the sub-rows again.
 */
#include "framework/lookups/lookuplist.h"

#include "framework/grid/columnorder.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/lookups/lookupstatement.h"
#include "framework/lookups/lookuptables.h"

#include "core/dictionary/designfilter.h"
#include "core/dictionary/tabledictionary.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqldialect.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <QVariantMap>
#include <optional>

namespace vexa::framework {

using platform::Dataset;
using platform::QueryDataset;
using platform::SqlCondition;
using platform::UserError;

namespace {

void checkName(const QString &name, const QString &what, const QString &design)
{
    if (!platform::SqlDialect::isIdentifier(name))
        throw UserError(QStringLiteral("Seçim listesinde geçersiz %1: %2 (%3)").arg(what, name, design));
}

// The name is checked as an identifier before it reaches the dictionary or the database. A table
// or view unknown to the dictionary still passes when the database has it.
void checkTable(platform::Database &db, const QString &table)
{
    checkName(table, QStringLiteral("tablo adı"), table);
    if (!core::TableDictionary::read(db, table).isKnown() && !db.dialect().tableExists(db, table))
        throw UserError(QStringLiteral("Seçim listesinin tablosu bulunamadı: %1").arg(table));
}

// Looks in the fields of an opened query, so the dataset has to be open before a name is checked
// here.
const platform::Field &requireField(const Dataset &rows, const QString &name, const QString &what,
                                    const QString &design)
{
    const platform::Field *field = rows.findField(name);
    if (!field)
        throw UserError(QStringLiteral("Seçim listesinde bulunmayan %1: %2 (%3)").arg(what, name, design));
    return *field;
}

/// The names of a list, trimmed, blanks left out.
QStringList names(const QStringList &list)
{
    QStringList result;
    for (const QString &name : list) {
        if (!name.trimmed().isEmpty())
            result << name.trimmed();
    }
    return result;
}

/// The list's views show rows only: the grid-view builder made them editable.
void makeReadOnly(GridLevel &level)
{
    level.options() = GridViewOptions{};
}

} // namespace

SearchRequest searchRequestOf(const QString &text)
{
    if (!text.startsWith(QLatin1Char('*')))
        return SearchRequest::Locate;
    // The length test keeps "**" incomplete, since nothing stands between its stars. "*a*" has
    // three characters and asks for rows containing "a", while "*ab" still waits for its closing
    // star.
    return text.size() > 2 && text.endsWith(QLatin1Char('*')) ? SearchRequest::Contains : SearchRequest::Incomplete;
}

struct LookupList::Private
{
    Private(core::Session &s, const LookupRequest &r, platform::Database &conn)
        : session(s)
        , db(conn)
        , request(r)
    {
    }

    // Session and connection are held by reference and must outlive the list. The request is
    // copied, but the dataset it points to stays the caller's.
    core::Session &session;
    platform::Database &db;
    LookupRequest request;
    QString table;
    QString designCode;
    QString caption;
    LookupListRules rules;
    QStringList returnFields;

    // Declared after the datasets they show, so that the levels go first.
    std::unique_ptr<QueryDataset> rows;
    std::unique_ptr<QueryDataset> subRows;
    std::unique_ptr<GridLevel> level;
    GridLevel *subLevel = nullptr;

    // Taken once, in the order the columns had at opening. Choosing a search field moves grid
    // columns but leaves these lists alone, so an index keeps meaning the same field.
    QStringList captions;
    QStringList fields;
    int searchIndex = -1;

    /// The design's column list with the table's key columns.
    QString columns;
    /// The request's filter and condition, with their values.
    SqlCondition filter;
    SqlCondition rowFilter;
    // Limits the main rows only, while rowFilter also applies to the sub-rows.
    SqlCondition topLevel;

    bool hasSelectText() const { return !request.selectText.trimmed().isEmpty(); }
    // An index of -1 yields an empty name, which the callers take as no search field.
    QString searchField() const { return fields.value(searchIndex); }
    void open(const QString &containing);
    void openSubRows();
};

void LookupList::Private::open(const QString &containing)
{
    // A select text runs as given: the stored filters, the search text and the order by are not
    // added to it, and only the request condition's values are bound.
    if (hasSelectText()) {
        rows->setSql(request.selectText, request.condition.params());
    } else {
        SqlCondition where = filter && rowFilter && topLevel;
        const QString field = searchField();
        if (!field.isEmpty() && !containing.isEmpty())
            where = where && SqlCondition::contains(field, containing);
        // The constant condition lets the real one follow with "and", and keeps the statement
        // valid when there is none.
        QStringList lines{QStringLiteral("select ") + columns + QStringLiteral(" from ") + table,
                          QStringLiteral("where 1=1")};
        if (!where.isEmpty())
            lines << QStringLiteral("and ") + where.sql();
        if (!field.isEmpty())
            lines << QStringLiteral("order by ") + field;
        rows->setSql(lines.join(QLatin1Char('\n')), where.params());
    }
    rows->close();
    openListQuery(*rows);
    // Has to follow the opening of the main rows, because openSubRows looks up fields in their
    // result.
    if (subRows)
        openSubRows();
}

// Reads the sub-rows of all masters in one query; the grid level pairs them with their master
// through the two keys. The request's filter is not applied as a whole, only its value for the
// shared column.
void LookupList::Private::openSubRows()
{
    const QString &detailKey = rules.detailKey;
    QString list = columns;
    // The detail key must be among the columns for the levels to be linked. With columns "KOD,AD"
    // and detail key "ANA" the list becomes "KOD,AD,ANA", unless the main rows already have that
    // field.
    if (list != QLatin1String("*") && !rows->findField(detailKey))
        list += QLatin1Char(',') + detailKey;
    // Leaves out rows whose detail key is null or empty, as they belong to no master.
    SqlCondition where(QStringLiteral("COALESCE(%1,'')<>''").arg(detailKey));
    if (!rules.sharedColumn.isEmpty()) {
        // When the request's filter binds no value to the shared column, the sub-rows are not
        // limited by it.
        if (const std::optional<QVariant> value = filter.boundValue(rules.sharedColumn))
            where = where && SqlCondition::equals(rules.sharedColumn, *value);
    }
    where = where && rowFilter;
    QStringList lines{QStringLiteral("select ") + list + QStringLiteral(" from ") + table,
                      QStringLiteral("where ") + where.sql()};
    const QStringList order = names(request.order.split(QLatin1Char(',')));
    if (!order.isEmpty()) {
        for (const QString &name : order) {
            checkName(name, QStringLiteral("sıralama alanı"), designCode);
            requireField(*rows, name, QStringLiteral("sıralama alanı"), designCode);
        }
        // The detail key leads, so the sub-rows of one master stay together and the requested
        // order applies within them. Without a requested order no "order by" is written.
        lines << QStringLiteral("order by ") + detailKey + QLatin1Char(',') + order.join(QLatin1Char(','));
    }
    subRows->setSql(lines.join(QLatin1Char('\n')), where.params());
    subRows->close();
    openListQuery(*subRows);
}

LookupList::LookupList(core::Session &session, const LookupRequest &request, platform::Database &db)
    : d(std::make_unique<Private>(session, request, db))
{
    d->table = request.table.trimmed();
    if (d->table.isEmpty())
        throw platform::LogicError(QStringLiteral("Seçim listesi tablosuz açılamaz"));
    d->designCode = request.listCode.trimmed().isEmpty() ? QStringLiteral("L_") + d->table : request.listCode.trimmed();
    d->returnFields = names(request.fieldsReturned());
    if (d->returnFields.isEmpty())
        throw UserError(QStringLiteral("Seçim listesinin döneceği alan verilmemiş (%1)").arg(d->designCode));
    if (!d->hasSelectText())
        checkTable(db, d->table);
    d->rules = session.registry().part<LookupTables>().listRules(d->table);

    d->rows = std::make_unique<QueryDataset>(db);
    d->level = std::make_unique<GridLevel>(QStringLiteral("TmpGridDBBandedTableView1"), *d->rows);
    if (!d->rules.masterKey.isEmpty()) {
        checkName(d->rules.masterKey, QStringLiteral("ana anahtar"), d->designCode);
        checkName(d->rules.detailKey, QStringLiteral("alt anahtar"), d->designCode);
        // The sub-rows are read from the table even when a select text supplies the main rows, so
        // the check skipped above is made here.
        if (d->hasSelectText())
            checkTable(db, d->table);
        d->subRows = std::make_unique<QueryDataset>(db);
        d->subLevel = &d->level->setDetail(QStringLiteral("TmpGridDBBandedTableViewAlt"), *d->subRows,
                                           d->rules.masterKey, d->rules.detailKey);
        CxGridListeAyarla(session, nullptr, d->subLevel, d->designCode);
        // Must come after CxGridListeAyarla, whose view options it overwrites.
        makeReadOnly(*d->subLevel);
    }
    const ListSetup setup = CxGridListeAyarla(session, nullptr, d->level.get(), d->designCode);
    makeReadOnly(*d->level);

    // Later sources win: the request's caption gives way to the design's title, and that to the
    // code group's description.
    d->caption = request.caption;
    if (!setup.title.trimmed().isEmpty())
        d->caption = setup.title;
    if (d->table.toUpper() == QLatin1String("OKOD")) {
        if (const QString group = codeListCaption(db, request.filter); !group.isEmpty())
            d->caption = group;
    }

    for (int c = 0; c < d->level->columnCount(); ++c) {
        d->captions << d->level->captionOf(c);
        d->fields << d->level->column(c).fieldName;
    }

    d->columns = withKeyColumns(db, d->table, GridListeAyarla(session, nullptr, d->designCode).columnList);
    // The filter is built once, here, so later searches reuse it and do not read the request's
    // dataset again.
    d->filter = core::designFilter(db, {request.filterDesign, d->table, request.filter}, request.dataset) && request.condition;
    d->rowFilter = lookupRowFilter(session, db, d->table);
    d->topLevel = core::designFilter(db, {d->designCode, d->table, d->rules.topLevelCondition}, nullptr);

    // Runs the first query, so the columns and the three conditions above must be set by now.
    chooseSearchField(0);
    // Checked against the opened rows, so that a wrong return field fails while the list is built
    // and not when the user confirms a row.
    for (const QString &name : std::as_const(d->returnFields))
        requireField(*d->rows, name, QStringLiteral("dönüş alanı"), d->designCode);
}

LookupList::~LookupList() = default;

const LookupRequest &LookupList::request() const { return d->request; }
const QString &LookupList::designCode() const { return d->designCode; }
const QString &LookupList::caption() const { return d->caption; }
GridLevel &LookupList::level() const { return *d->level; }
QueryDataset &LookupList::rows() const { return *d->rows; }
GridLevel *LookupList::subLevel() const { return d->subLevel; }
QueryDataset *LookupList::subRows() const { return d->subRows.get(); }
const QStringList &LookupList::searchCaptions() const { return d->captions; }
const QStringList &LookupList::searchFields() const { return d->fields; }
int LookupList::searchIndex() const { return d->searchIndex; }
QString LookupList::searchField() const { return d->searchField(); }

void LookupList::chooseSearchField(int index, const QString &containing)
{
    // An index out of range falls back to the first field: with five fields, 7 becomes 0. Without
    // fields it is -1, and the list is read unordered.
    d->searchIndex = index >= 0 && index < d->fields.size() ? index : (d->fields.isEmpty() ? -1 : 0);
    const QString field = d->searchField();
    if (!field.isEmpty()) {
        // The field name goes into the "order by" and the contains condition as SQL text.
        checkName(field, QStringLiteral("arama alanı"), d->designCode);
        moveColumnFirst(*d->level, CxBandedKolonBul(*d->level, field));
        if (d->subLevel)
            moveColumnFirst(*d->subLevel, CxBandedKolonBul(*d->subLevel, field));
    }
    d->open(containing);
}

SearchRequest LookupList::search(const QString &text, SearchScope scope)
{
    // Only a Contains text reads the list again, and it loses its two stars first: "*abc*" has
    // five characters, and the three from index 1 give "abc". Locate starts at the focused row, so
    // the focus can stay while the growing text still matches it.
    const SearchRequest request = searchRequestOf(text);
    try {
        if (request == SearchRequest::Locate)
            CxGridAra(*d->level, text, d->searchField(), scope, SearchStart::AtFocused);
        else if (request == SearchRequest::Contains)
            chooseSearchField(d->searchIndex, text.mid(1, text.size() - 2));
    } catch (const std::exception &) {
        // A search that fails finds nothing; the list stays as it is.
    }
    // Tells the kind of text even when the search itself failed.
    return request;
}

bool LookupList::findNext(const QString &text, SearchScope scope)
{
    try {
        // Starts after the focused row, unlike search, which would find the same row again.
        return CxGridAra(*d->level, text, d->searchField(), scope, SearchStart::AfterFocused);
    } catch (const std::exception &) {
        return false;
    }
}

void LookupList::beforeShow()
{
    if (d->rules.beforeShow)
        d->rules.beforeShow(d->session, d->db, d->filter);
}

LookupResult LookupList::chosen() const
{
    // The focused level decides which dataset is read. Its query may have other columns than the
    // main rows, so the return fields are checked again below.
    const Dataset &rows = d->level->focusedLevel()->dataset();
    if (!rows.isActive() || rows.isEmpty())
        return std::nullopt;
    QStringList values;
    for (const QString &name : std::as_const(d->returnFields))
        values << requireField(rows, name, QStringLiteral("dönüş alanı"), d->designCode).asString();
    return values;
}

bool LookupList::hasRowColours() const
{
    return bool(d->rules.rowColour);
}

QColor LookupList::rowColour(const GridLevel &level, int recNo) const
{
    if (!d->rules.rowColour)
        return QColor();
    const Dataset &rows = level.dataset();
    QVariantMap row;
    for (int f = 0; f < rows.fieldCount(); ++f)
        row.insert(rows.field(f).name(), rows.valueAt(recNo, f));
    return d->rules.rowColour(d->session, row);
}

bool LookupList::openBalanceWindow()
{
    // Passes the main rows, also while a sub-row has the focus.
    return d->session.registry().part<LookupTables>().openBalanceWindow(d->session, d->table, *d->rows);
}

} // namespace vexa::framework
