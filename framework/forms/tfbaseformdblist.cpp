/*
 * Builds and runs the list page: it opens the table's rows under the form's conditions and offers
 * ordering, incremental search, filtering, a report and an export over them. showList prepares the
 * record's editor and the screen items, then the query, its grid level and the list's source.
 * layOutList turns the list design and that source into columns and a statement, which openList
 * puts into the query. Later index choices order the stored statement again, the filter dialog and
 * the layout editor change what it is built from, and refreshList reopens the query as it stands.
 * The query, level, source, statement and order column are shared through the private state, so
 * showList has to run before the handlers that use them.
 */
#include "framework/forms/tfbaseformdb.h"
#include "framework/forms/tfbaseformdb_p.h"

#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/export/gridexcelexport.h"
#include "framework/filter/sorguekraniac.h"
#include "framework/forms/tfbaseformdbmd.h"
#include "framework/grid/columnorder.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesign.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lists/listquery.h"
#include "framework/logview/tflogviewm.h"
#include "framework/report/gridreport.h"
#include "framework/screens/screenbuilder.h"
#include "framework/screens/tfformdizayn.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"

#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/data/displayformatter.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace vexa::framework {

using platform::SqlCondition;

// The order of the steps matters: the editor gets its table before its dictionary and keys are
// asked for, the columns are laid out before the grid takes the level, and the rights on the
// buttons are applied after the pages have been chosen.
void TfBaseFormDB::showList(const Setup &setup)
{
    core::Session &s = session();
    d->setup = setup;
    platform::Database &connection = *setup.connection;
    ResimAta(s, 1, d->reportButton);
    ResimAta(s, 20, sbExcelExport);
    ResimAta(s, 21, sbSorgu);
    ResimAta(s, 50, sbListDiz);
    paintInContentColour(s, *pn_ara);
    // A document form's own statement leaves the opener's fields alone.
    if (cSelect && d->kind != FormKind::MasterDetail) {
        // With a statement of the form's own, the filter mode and the opener's condition are
        // dropped here, before the list's source reads both fields further down.
        lsorgu = false;
        csorgu = SqlCondition();
    }
    btnpost->setEnabled(false);
    btncancel->setEnabled(false);
    tbIslemler->setEnabled(false);

    d->editor->setTable(setup.tableName, connection);
    d->editor->setKeyColumns(setup.keys);
    // Key checks are on only for a form with a screen design code; a blank or all-space objkod
    // turns them off and also skips building the screen items below.
    d->editor->checksKeys = !objkod.trimmed().isEmpty();
    aindex.clear();
    // The cached key controls were looked up by the old names, so they have to be searched again
    // once aindex is refilled.
    d->keyControlsFound = false;
    aNotNull.clear();
    aDefValue.clear();
    if (!objkod.trimmed().isEmpty()) {
        const ScreenLists lists = EkranItemleriOlustur(s, *this, objkod, d->record, *TopLevelComponent, FormRow::Apply, ScreenSource::Firm);
        for (const QString &name : lists.aindex)
            aindex += name + QLatin1Char(';');
        for (const QString &name : lists.aNotNull)
            aNotNull += name + QLatin1Char(';');
        for (const FieldDefault &value : lists.aDefValue)
            aDefValue += value.field + QLatin1Char('~') + value.value + QLatin1Char(';');
    }
    // The text form and the list hold the same names: two required fields A and B give "A;B;" in
    // aNotNull, and entries() drops the empty piece after the last semicolon.
    d->editor->requiredFields = entries(aNotNull);

    // The list: the design's columns and the keys, under the form's conditions.
    d->qry = std::make_unique<platform::QueryDataset>(connection);
    d->level = std::make_unique<GridLevel>(QStringLiteral("DBGrid1"), *d->qry);
    // Subscribed before the first openList, so the first opening is reported too. A reset that
    // arrives while the query is inactive is ignored, since there are no open rows to format or
    // count.
    d->listNotices = d->qry->subscribe([this](const platform::DatasetChange &change) {
        if (change.kind == platform::DatasetChange::Kind::Reset && d->qry->isActive())
            runControlEvent([this] { qryAfterOpen(); });
    });
    // The editor has already read the dictionary when both names agree; it is read separately only
    // when the list selects from another table than the record's.
    const core::TableDictionary listed = setup.tableCode == setup.tableName
                                             ? d->editor->dictionary()
                                             : core::TableDictionary::read(connection, setup.tableCode);
    // A table the dictionary does not know is selected by its code as given.
    d->source.table = listed.isKnown() ? listed.sqlTable() : setup.tableCode;
    d->source.fixed = csorgu;
    d->source.filterMode = lsorgu;
    d->source.filter = cFltWhere;
    d->source.maxRecords = cFltMaxRec;
    d->source.select = cSelect;
    // Laid out even when the list will not be opened, because the grid, the index chooser and the
    // order column need the level's columns.
    const SqlStatement opening = layOutList();
    DBGrid1->setLevel(d->level.get());
    if (QTableView *view = DBGrid1->view(*d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { runControlEvent([this] { DBGrid1DblClick(); }); });
    }
    // A form opened only to enter a new record leaves the query closed, so handlers that need rows
    // test isActive first.
    if (!lyeni)
        openList(opening);

    showPage(TabSheet2);
    TfBaseFormDB::indexkey_al();
    // A document form that is to open on its entry page keeps the focus out of the search box.
    if (listTabVisible() && (d->kind != FormKind::MasterDetail || cActivePage != QLatin1String("1")))
        edt_ara->setFocus();

    // The history entry needs both the user's right and the flag "E" stored for the list's table;
    // either one missing leaves the menu without it.
    if (core::IslemYetkisi(s, QStringLiteral("M_YTK"), QStringLiteral("YTK_LOGVIEW"), core::Notify::Silent)
        && core::DegerAl(s, QStringLiteral("YDOSYAL"), QStringLiteral("LOGDOSYA"),
                         SqlCondition::equals(QStringLiteral("DOSYA"), setup.tableCode))
               == QLatin1String("E")) {
        QAction *history = ppMenu->addAction(QStringLiteral("Kayıt Geçmişi"));
        history->setObjectName(QStringLiteral("mKayitGecmisi"));
        connect(history, &QAction::triggered, this, [this] { runControlEvent([this] { mKayitGecmisiClick(); }); });
    }
    if (core::IslemYetkisi(s, QStringLiteral("M_YTK"), QStringLiteral("YTK_EKRDIZAYN"), core::Notify::Silent)
        && !objkod.trimmed().isEmpty()) {
        QAction *design = ppMenu->addAction(QStringLiteral("Ekran Dizaynı"));
        design->setObjectName(QStringLiteral("mEkranDizayni"));
        connect(design, &QAction::triggered, this, [this] { runControlEvent([this] { mEkranDizayniClick(); }); });
    }

    if (lyeni) {
        setListTabVisible(false);
        showPage(TabSheet1);
        btnpost->setVisible(true);
        btnedit->setVisible(true);
        btniptal->setVisible(false);
        btnyeni->setVisible(false);
        // A record can be appended only to an open dataset, so an inactive one is opened first.
        if (!record().isActive())
            record().open();
        record().append();
        if (isVisible())
            focusFirstControl(TabGiris1, false);
    }
    // This overrides the visibility given to the edit button in the new-record branch, while the
    // insert and delete buttons hidden there stay hidden because the next test skips them.
    const bool update = core::IslemYetkisi(s, cmodul, UpdateRight, core::Notify::Silent);
    btnedit->setVisible(update);
    if (!lyeni) {
        btnyeni->setVisible(core::IslemYetkisi(s, cmodul, InsertRight, core::Notify::Silent));
        btniptal->setVisible(core::IslemYetkisi(s, cmodul, DeleteRight, core::Notify::Silent));
    }
    // Post and cancel are shown as soon as either way of starting an edit is available.
    if (btnedit->isVisible() || btnyeni->isVisible()) {
        btncancel->setVisible(true);
        btnpost->setVisible(true);
    }
    // Comes last so that an opener asking for page "1" ends on the entry page with the list tab
    // hidden, whatever was shown before.
    if (cActivePage == QLatin1String("1")) {
        setListTabVisible(false);
        showPage(TabSheet1);
    }
}

// Starts from an empty level, so it can run again after the layout was changed. The first column
// of the design becomes the order column; a design without columns leaves it empty, and the
// descending flag is then not looked up.
SqlStatement TfBaseFormDB::layOutList()
{
    core::Session &s = session();
    const QString code = listCode();
    d->level->clearColumns();
    const ListSetup list = GridListeAyarla(s, d->level.get(), code);
    GridRenkAyarla(s, d->level.get());
    d->orderColumn = d->level->columnCount() > 0 ? d->level->column(0).fieldName : QString();
    markOrderColumn();
    // A design that names no columns selects all of them. The key columns are added to the list
    // because refreshList reads them from the current row to find it again.
    const QString columns = list.columnList.trimmed().isEmpty() ? QStringLiteral("*") : list.columnList;
    d->source.columns = withKeyColumns(columns, d->editor->keys());
    d->statement = ListStatement::of(d->source);
    const bool descending = !d->orderColumn.isEmpty() && VarsayilanListeNo(*d->setup.connection, code) == 1;
    return d->statement.ordered(d->orderColumn, descending);
}

QString TfBaseFormDB::listCode() const
{
    return QLatin1String("L_") + d->setup.listName;
}

// The query keeps this statement until the next call, which is why refreshList can reopen it with
// the same filter and order.
void TfBaseFormDB::openList(const SqlStatement &statement)
{
    d->qry->close();
    d->qry->setSql(statement.sql, statement.params);
    openListQuery(*d->qry);
}

void TfBaseFormDB::qryAfterOpen()
{
    FormatAyarlaUni(*d->qry, session());
    // With the list tab hidden the count label is left as it was.
    if (listTabVisible())
        lblKayitSay->setText(QStringLiteral("Kayıt Sayısı : ")
                             + platform::DisplayFormatter::formatNumber(qint64(d->qry->recordCount()), QStringLiteral(",0")));
}

// Both combo boxes are filled in step, captions in one and field names in the other, so one index
// serves both. It must run after the columns are laid out, and index 0 is then the order column.
void TfBaseFormDB::indexkey_al()
{
    indfields->clear();
    indfields2->clear();
    for (int i = 0; i < d->level->columnCount(); ++i) {
        indfields->addItem(d->level->captionOf(i));
        indfields2->addItem(d->level->column(i).fieldName);
    }
    indfields->setCurrentIndex(indfields->count() > 0 ? 0 : -1);
    indfields2->setCurrentIndex(indfields2->count() > 0 ? 0 : -1);
}

void TfBaseFormDB::indfieldsSelect()
{
    const int chosen = indfields->currentIndex();
    if (chosen < 0)
        return;
    indfields2->setCurrentIndex(chosen);
    // The column is sought by name because the combo boxes keep their order while the level's
    // columns move. After choosing C from A, B, C the level starts with C, so choosing A next
    // gives index 0, where the level now holds C.
    const int column = d->level->findColumn(indfields2->currentText());
    if (column < 0)
        return;
    moveColumnFirst(*d->level, column);
    d->orderColumn = d->level->column(0).fieldName;
    markOrderColumn();
    // The grid already shows this level, so its view is rebuilt after the columns have moved and
    // before the rows are read in the new order.
    DBGrid1->rebuild();
    openList(d->statement.ordered(d->orderColumn));
}

void TfBaseFormDB::markOrderColumn()
{
    // The earlier order column may now stand elsewhere and would keep its colour, so the
    // background is cleared on each column before the first one is marked.
    for (int i = 0; i < d->level->columnCount(); ++i)
        d->level->column(i).background.reset();
    if (d->level->columnCount() > 0)
        d->level->column(0).background = toQColor(session().slot<Skin>().GridSecimRengi);
}

void TfBaseFormDB::edt_araChange()
{
    kayara();
}

void TfBaseFormDB::edt_araKeyDown(QKeyEvent &key, bool &consumed)
{
    static const QList<int> moving = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    QTableView *view = d->level ? DBGrid1->view(*d->level) : nullptr;
    if (!view || !moving.contains(key.key()))
        return;
    consumed = true;
    // The list gets a new event with the same key and modifiers, while the original counts as
    // consumed. The focus then returns to the box with the cursor at the end and nothing selected,
    // so typing can go on.
    QKeyEvent copy(key.type(), key.key(), key.modifiers());
    QCoreApplication::sendEvent(view, &copy);
    edt_ara->setFocus();
    edt_ara->end(false);
}

QString TfBaseFormDB::searchText() const
{
    return edt_ara->text();
}

void TfBaseFormDB::kayara()
{
    // Only the first name of an entry with several fields is searched: "A;B" gives "A". Without a
    // field, a text or an open list the current row stays where it is.
    const QString field = indfields2->currentText().section(QLatin1Char(';'), 0, 0);
    const QString text = searchText();
    if (field.isEmpty() || text.isEmpty() || !d->qry->isActive())
        return;
    try {
        d->qry->locate(field, text, platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
    } catch (const std::exception &) {
        // A text the column cannot hold finds nothing.
    }
}

void TfBaseFormDB::DBGrid1DblClick()
{
    SayfaGec(TabSheet1, false);
}

void TfBaseFormDB::SpeedButton1Click()
{
    printListReport();
}

void TfBaseFormDB::printListReport()
{
    if (!core::IslemYetkisi(session(), cmodul, QStringLiteral("R_RAPOR"), core::Notify::Show))
        return;
    QString title = windowTitle();
    const QString answer = u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), title);
    // An empty title ends the command without a report.
    if (answer.isEmpty())
        return;
    PrintGridReport(*d->level, answer, QString());
}

void TfBaseFormDB::sbExcelExportClick()
{
    if (!core::IslemYetkisi(session(), cmodul, QStringLiteral("R_EXCEL"), core::Notify::Show))
        return;
    ExportGridToExcel(*d->level, windowTitle());
}

void TfBaseFormDB::sbSorguClick()
{
    const std::optional<FilterResult> filter = SorguEkraniAc(session(), d->setup.tableName, windowTitle());
    // Leaving the dialog without a result keeps the present filter and rows.
    if (!filter)
        return;
    cFltWhere = filter->where;
    cFltMaxRec = filter->maxRecords;
    // The source takes the new filter as well as the form's fields, because layOutList builds its
    // next statement from the source.
    d->source.filter = cFltWhere;
    d->source.maxRecords = cFltMaxRec;
    // The opening's statement stays what a later index choice orders.
    openList(ListStatement::filtered(d->source).ordered(QString()));
}

void TfBaseFormDB::sbListDizClick()
{
    if (!ListeDizaynAc(session(), listCode(), windowTitle() + QStringLiteral(" Liste Dizaynı"), this))
        return;
    // The list as the layout stands now: its columns, order and statement.
    const bool listed = d->qry->isActive();
    // Whether the list was open is noted above; one that was closed gets its new columns and index
    // entries but is not opened by a layout change.
    const SqlStatement opening = layOutList();
    DBGrid1->rebuild();
    TfBaseFormDB::indexkey_al();
    if (listed)
        openList(opening);
}

void TfBaseFormDB::mKayitGecmisiClick()
{
    // Only a document form has a second history table, that of its lines; for the other forms the
    // cast gives null and an empty name is passed.
    const auto *document = dynamic_cast<const TfBaseFormDBMD *>(this);
    LogViewMAc(session(), QStringLiteral("Kayıt Geçmişi (") + windowTitle() + QLatin1Char(')'), historyTable(),
               document ? document->detailHistoryTable() : QString(), objkod, historyCondition(), this);
}

void TfBaseFormDB::mEkranDizayniClick()
{
    formdizaynAc(session(), TopLevelComponent->property(HintProperty).toString(), this);
}

void TfBaseFormDB::tbIslemlerClick()
{
    PopupGoster(ToolBar1->widgetForAction(tbIslemler), ppMenu);
}

// The row is remembered by its key values, not by its position, since the reopened list may hold
// other rows. With fromPrior the neighbour is remembered instead: standing on the third row, the
// list comes back on the second.
void TfBaseFormDB::refreshList(bool fromPrior)
{
    platform::QueryDataset &list = *d->qry;
    if (!list.isActive())
        return;
    if (fromPrior)
        list.prior();
    const QStringList keys = d->editor->keys();
    QVariantList values;
    // No return is tried at either end marker, with fewer than two rows or without keys; the list
    // then stays where opening puts it. A key column absent from the list gives up the return in
    // the same way.
    bool back = !list.bof() && !list.eof() && list.recordCount() >= 2 && !keys.isEmpty();
    for (const QString &key : keys) {
        const platform::Field *field = back ? list.findField(key) : nullptr;
        if (!field) {
            back = false;
            break;
        }
        values << field->value();
    }
    // The key values have to be collected before this point, as closing ends access to the current
    // row.
    list.close();
    openListQuery(list);
    if (back)
        list.locate(keys, values);
}

} // namespace vexa::framework
