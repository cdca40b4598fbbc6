/*
 * Edits a document, one header row with its lines, on top of the list and entry pages. A derived
 * form names its datasets through setMaster and setDetail; MasterShow then opens them, hooks the
 * writing and removal of lines into the record editor and shows the list. Loading takes the header
 * first and the lines second, because the lines are read by the key the header holds. The header's
 * editing state decides, through guardDetail and dSourceStateChange, whether lines may change, and
 * the flag linesChanged carries line changes into hasChanges.
 */
#include "framework/forms/tfbaseformdbmd.h"

#include "framework/desktop/desktoproutines.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/ellipsisdelegate.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/controlevent.h"

#include "core/dictionary/fielddictionary.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::framework {

using platform::Dataset;

// The datasets are held by plain pointer and not owned here, while the writer and the level are.
// Which of buffer and table is set follows the setMaster overload that ran; master points at the
// same object.
struct TfBaseFormDBMD::Private
{
    Dataset *master = nullptr;
    /// The master's kind: an edit buffer or a table edited in place.
    platform::MemoryDataset *buffer = nullptr;
    platform::QueryDataset *table = nullptr;
    QString masterName;
    QString tableName;
    Dataset *detail = nullptr;
    QString detailName;
    /// Lines the base reads and writes, with their writer.
    platform::MemoryDataset *lines = nullptr;
    // Null when the derived form reads and writes its lines itself; readLines then returns at once
    // and MasterShow installs no line hooks.
    std::unique_ptr<LinesWriter> writer;
    std::unique_ptr<GridLevel> level;
    DataGrid *grid = nullptr;
    /// The name of the lines' view in the grid.
    QString viewName;
    EllipsisDelegate *cellEditors = nullptr;
    QStringList ellipsisFields;
    /// A line was posted or deleted since the lines were read or saved.
    bool linesChanged = false;
    /// Whether the master was open before MasterShow (`lacik`).
    bool wasOpen = false;
};

TfBaseFormDBMD::TfBaseFormDBMD(core::Session &session, QWidget *parent)
    : TfBaseFormDB(session, FormKind::MasterDetail, parent)
    , md(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("fBaseFormDBMD"));
    setWindowTitle(QStringLiteral("Master / Detay"));
    PpMenuMD = ppMenu;
    PpMenuMD->setObjectName(QStringLiteral("PpMenuMD"));
    SpeedButton2 = reportButton();
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { runControlEvent([this] { SpeedButton2Click(); }); });

    // The entry page: the header's pages above the lines.
    QLayout *entry = TabSheet1->layout();
    Splitter1 = new QSplitter(Qt::Vertical, TabSheet1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Taken out of the page's layout first, because the splitter becomes its new parent and
    // manages its size from here on.
    entry->removeWidget(PageGiris);
    entry->addWidget(Splitter1);
    Splitter1->addWidget(PageGiris);
    GroupBox3 = new QGroupBox(Splitter1);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    Splitter1->addWidget(GroupBox3);
    // Index 1 is GroupBox3, since PageGiris went in first, so extra height goes to the lines.
    Splitter1->setStretchFactor(1, 1);
    auto *linesLayout = new QHBoxLayout(GroupBox3);
    linesLayout->setContentsMargins(2, 2, 2, 2);
    Panel2 = new QFrame(GroupBox3);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // As wide as its widest button, at least 31 pixels.
    Panel2->setMinimumWidth(31);
    Panel2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *buttons = new QVBoxLayout(Panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Satır iptal"));
    // Shown when no icon set is installed.
    SpeedButton1->setText(QStringLiteral("-"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFixedHeight(28);
    SpeedButton1->setMinimumWidth(28);
    SpeedButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Stays disabled until dSourceStateChange finds the header being edited.
    SpeedButton1->setEnabled(false);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    linesLayout->addWidget(Panel2);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { runControlEvent([this] { SpeedButton1Click(); }); });
}

TfBaseFormDBMD::~TfBaseFormDBMD()
{
    // The lines' grid goes before its level.
    destroyPages();
}

bool TfBaseFormDBMD::TempWorking() const
{
    return editor().tempWorking;
}

void TfBaseFormDBMD::setTempWorking(bool working)
{
    editor().tempWorking = working;
}

void TfBaseFormDBMD::setMaster(platform::MemoryDataset &master, const QString &componentName)
{
    md->master = &master;
    md->buffer = &master;
    md->masterName = componentName.trimmed().toUpper();
    bindRecord(master, EditMode::Buffer);
}

void TfBaseFormDBMD::setMaster(platform::QueryDataset &table, const QString &componentName, const QString &tableName)
{
    md->master = &table;
    md->table = &table;
    md->masterName = componentName.trimmed().toUpper();
    md->tableName = withoutOwner(tableName);
    bindTable(table, md->tableName);
}

void TfBaseFormDBMD::setDetail(Dataset &detail, const QString &componentName)
{
    md->detail = &detail;
    md->detailName = componentName.trimmed().toUpper();
    // A view name counts only if addDetailGrid ran before this; otherwise the level takes the
    // detail's own name.
    md->level = std::make_unique<GridLevel>(md->viewName.isEmpty() ? md->detailName : md->viewName, detail);
    GridViewOptions &options = md->level->options();
    options.indicator = true;
    // Lines go only through the line delete.
    options.allowDelete = false;
    guardDetail(detail);
}

void TfBaseFormDBMD::setDetail(platform::MemoryDataset &lines, const QString &componentName, const LineTable &table)
{
    md->writer = std::make_unique<LinesWriter>(session().DBConn, table);
    // Fields the derived form already made are kept. The writer has to exist by now, as it
    // supplies the table name.
    if (lines.fieldCount() == 0)
        core::AlanlariOlusturConn(session(), md->writer->table(), lines, session().DBConn);
    md->lines = &lines;
    setDetail(lines, componentName);
}

void TfBaseFormDBMD::guardDetail(Dataset &detail)
{
    // Before whatever the derived form bound: the lines refuse every change
    // while the header is not edited, and note the changes they take.
    platform::DatasetEvents &events = detail.events();
    // Moves the handler already in the slot into the new one, which calls it after the check. A
    // handler assigned to the slot later would replace the check as well, so derived forms bind
    // theirs before setDetail.
    const auto guard = [this](platform::DatasetEvents::Handler &slot) {
        slot = [this, previous = std::exchange(slot, {})](Dataset &dataset) {
            if (!linesEditable())
                throw platform::Abort();
            if (previous)
                previous(dataset);
        };
    };
    guard(events.beforeEdit);
    guard(events.onNewRecord);
    guard(events.beforeDelete);
    events.beforePost = [this, previous = std::exchange(events.beforePost, {})](Dataset &dataset) {
        if (previous)
            previous(dataset);
        // Tested after the earlier handler, so values it sets count and a refusal thrown by it
        // leaves the flag alone. A new line counts even when untouched; an existing line posted
        // without modification does not.
        if (dataset.isModified() || dataset.state() == Dataset::State::Insert)
            md->linesChanged = true;
    };
    events.afterDelete = [this, previous = std::exchange(events.afterDelete, {})](Dataset &dataset) {
        // Set before the earlier handler runs: the line is already gone, so the deletion must be
        // noted even if that handler throws.
        md->linesChanged = true;
        if (previous)
            previous(dataset);
    };
}

// Needs setMaster to have run, just as detail and detailLevel need setDetail; the pointer is not
// tested.
Dataset &TfBaseFormDBMD::master() const
{
    return *md->master;
}

Dataset &TfBaseFormDBMD::detail() const
{
    return *md->detail;
}

GridLevel &TfBaseFormDBMD::detailLevel() const
{
    return *md->level;
}

QString TfBaseFormDBMD::masterName() const
{
    return md->masterName;
}

QString TfBaseFormDBMD::detailHistoryTable() const
{
    return (md->writer ? md->writer->table() : md->detailName) + QLatin1String("_LOG");
}

QVariantList TfBaseFormDBMD::documentKey() const
{
    QVariantList key;
    const Dataset &header = master();
    // The list has one entry per key column, in the order of the keys. With two key columns and a
    // closed or empty header it holds two null values, not zero entries.
    for (const QString &column : editor().keys())
        key << (header.isActive() && !header.isEmpty() ? header.fieldByName(column).value() : QVariant());
    return key;
}

bool TfBaseFormDBMD::linesEditable() const
{
    // The master is tested for null because the detail can be declared, and its events fired,
    // before setMaster.
    return editor().tempWorking || (md->master && md->master->isEditing());
}

bool TfBaseFormDBMD::linesModified() const
{
    // The second half covers a line still in edit, which beforePost has not noted yet.
    return md->linesChanged || (md->detail && md->detail->isEditing() && md->detail->isModified());
}

DataGrid *TfBaseFormDBMD::addDetailGrid(const char *name, const char *viewName)
{
    md->grid = new DataGrid(GroupBox3);
    md->grid->setObjectName(QLatin1String(name));
    md->viewName = QLatin1String(viewName);
    // Appended after Panel2 in the same horizontal layout, which places the grid to its right.
    GroupBox3->layout()->addWidget(md->grid);
    // Made after the grid, so that it outlives the grid's views.
    md->cellEditors = new EllipsisDelegate(
        [this](int column) {
            // The level is looked up at each call because setDetail may create it after this
            // delegate. A column outside the level gets no button.
            return md->level && column >= 0 && column < md->level->columnCount()
                   && hasEllipsisButton(md->level->column(column).fieldName);
        },
        [this](int column, QWidget *editor) { detailButtonClick(md->level->column(column).fieldName, editor); }, this);
    return md->grid;
}

QTableView *TfBaseFormDBMD::detailView() const
{
    return md->grid && md->level ? md->grid->view(*md->level) : nullptr;
}

void TfBaseFormDBMD::showEllipsisButton(const QString &fieldName)
{
    // The test ignores case, so adding "Kod" after "KOD" changes nothing.
    if (!hasEllipsisButton(fieldName))
        md->ellipsisFields << fieldName;
}

GridLevel &TfBaseFormDBMD::layOutDetailGrid(const QString &listCode, std::span<const QString> buttonColumns)
{
    GridLevel &lines = detailLevel();
    // The layout comes first, as the search below looks for columns in the level it has just
    // arranged; a negative index means the design does not show that column.
    CxGridListeAyarla(session(), &lines, nullptr, listCode);
    for (const QString &column : buttonColumns)
        if (CxGridKolonBul(lines, column) >= 0)
            showEllipsisButton(column);
    return lines;
}

bool TfBaseFormDBMD::hasEllipsisButton(const QString &fieldName) const
{
    return md->ellipsisFields.contains(fieldName, Qt::CaseInsensitive);
}

void TfBaseFormDBMD::detailButtonClick(const QString &, QObject *)
{
}

platform::Field *TfBaseFormDBMD::currentDetailField() const
{
    const QTableView *view = detailView();
    // A view exists only when the level does, so the level needs no test of its own here.
    return view && view->currentIndex().isValid() ? md->level->fieldOf(view->currentIndex().column()) : nullptr;
}

void TfBaseFormDBMD::MasterShow()
{
    core::Session &s = session();
    // A table master overwrites whatever cTblName the form had set; a buffer master relies on the
    // form's value, which must be there before the fields are created from it.
    if (md->table)
        cTblName = md->tableName;
    else if (md->buffer->fieldCount() == 0)
        core::AlanlariOlusturConn(s, cTblName, *md->buffer, s.DBConn);
    ResimAta(s, 16, SpeedButton1);
    paintInContentColour(s, *GroupBox3);
    lInserting = false;
    createLookupFields();
    // Remembered so that releaseRecord closes the master only if this method opened it.
    md->wasOpen = md->master->isActive();
    if (!md->wasOpen) {
        md->master->open();
        md->master->first();
    }
    if (md->detail && !md->detail->isActive())
        md->detail->open();

    RecordEditor &e = editor();
    e.messageDetail = MessageDetail::Named;
    if (md->writer) {
        e.writeDetails = [this] {
            // The lines are stored in the order the grid shows them.
            md->writer->followRecordOrder(*md->lines);
            // The key is taken when the save runs, not when the hook is installed, so the lines
            // are stored under the values the header holds at that moment.
            md->writer->write(documentKey(), *md->lines);
            linesWritten();
        };
        e.beforeRemove = [this] { md->writer->remove(documentKey()); };
    }
    if (md->grid) {
        // One column added by the derived form is enough to suppress all the default ones.
        if (md->level->columnCount() == 0) {
            for (int i = 0; i < md->detail->fieldCount(); ++i) {
                if (md->detail->field(i).isVisible())
                    md->level->addColumn(md->detail->field(i).name());
            }
        }
        md->grid->setLevel(md->level.get());
        // Possible only after setLevel, because the view of the lines does not exist before it.
        if (QTableView *view = detailView())
            view->setItemDelegate(md->cellEditors);
    }
    const QString table = cTblName.trimmed().toUpper();
    showList({md->masterName, table, md->masterName, &s.DBConn, cPKey});
    // The header's controls stand where its screen put them, outside any
    // layout: the splitter keeps room for them above the lines.
    const QRect controls = TabGiris1->childrenRect();
    if (!controls.isEmpty())
        PageGiris->setMinimumHeight(controls.bottom() + PageGiris->tabBar()->sizeHint().height() + 12);
}

void TfBaseFormDBMD::Data2Temp()
{
    // A table master is not touched here; only the lines are read again. For a buffer the copy
    // must come first, as readLines takes the key from it.
    if (md->buffer && qry().isActive())
        editor().Data2Temp(qry(), MissingRow::Refused);
    readLines();
}

void TfBaseFormDBMD::readLines()
{
    if (!md->writer)
        return;
    md->writer->read(documentKey(), *md->lines);
    // Cleared after the read, so anything the arriving rows did to the flag is dropped.
    md->linesChanged = false;
}

void TfBaseFormDBMD::loadEntryRecord()
{
    // A new document's header and lines are started by startNewRecord.
    if (lInserting || !qry().isActive())
        return;
    if (md->buffer)
        loadBufferedRecord(MissingRow::Refused);
    else
        loadTableRecord(*md->table);
    // Read once the lock is held, so they are the lines the save replaces.
    readLines();
}

void TfBaseFormDBMD::readListedDocument(platform::QueryDataset &master, const QString &key)
{
    if (master.isEditing() || !qry().isActive() || qry().isEmpty())
        return;
    // The key is passed as a floating-point number, so the column must be numeric.
    master.setParams({{key, qry().fieldByName(key).asFloat()}});
    if (master.isActive())
        master.refresh();
    else
        master.open();
}

void TfBaseFormDBMD::leaveEntryRecord()
{
    // The open line is cancelled before its header, and the lock is released last, when neither
    // dataset is in edit any more.
    if (md->detail && md->detail->isEditing())
        md->detail->cancel();
    if (md->master->isEditing())
        md->master->cancel();
    editor().unlock();
}

void TfBaseFormDBMD::releaseRecord()
{
    leaveEntryRecord();
    if (!md->wasOpen)
        md->master->close();
}

void TfBaseFormDBMD::BeforePostCalistir()
{
    if (u4BeforePost)
        u4BeforePost(this);
}

bool TfBaseFormDBMD::hasChanges() const
{
    // Line changes count only while the header is in edit: with linesChanged set but the header
    // merely browsed, the result is false.
    return md->master->isEditing() && (md->master->isModified() || linesModified());
}

void TfBaseFormDBMD::storeTypedValues()
{
    TfBaseFormDB::storeTypedValues();
    if (md->detail && md->detail->isEditing())
        md->detail->updateRecord();
}

void TfBaseFormDBMD::prepareSave()
{
    // The line being edited goes with the document; a new one left empty
    // does not.
    if (!md->master->isEditing() || !md->detail || !md->detail->isEditing())
        return;
    // Posting an untouched new line would store an empty row and mark the lines changed, hence the
    // cancel.
    if (md->detail->state() == Dataset::State::Insert && !md->detail->isModified())
        md->detail->cancel();
    else
        md->detail->post();
}

// The base calls this from the writeDetails hook alone, which MasterShow installs only for a
// declared line table.
void TfBaseFormDBMD::linesWritten()
{
}

void TfBaseFormDBMD::recordSaved()
{
    md->linesChanged = false;
}

void TfBaseFormDBMD::cancelEdit()
{
    if (md->detail && md->detail->isEditing())
        md->detail->cancel();
    // Has to precede readLines, so that documentKey sees the header as it stands after the cancel.
    // Lines posted or deleted during the edit changed only the dataset, and reading them again
    // undoes that.
    md->master->cancel();
    // The lines as the document has them.
    readLines();
}

void TfBaseFormDBMD::startNewRecord()
{
    // Set before the page switch, so that loadEntryRecord returns at once and does not load the
    // list's current row over the new document.
    lInserting = true;
    try {
        showPage(TabSheet1);
        if (md->buffer)
            editor().emptyBuffer();
        if (md->lines) {
            // Lines of the document shown before must not carry over into the new one.
            md->lines->close();
            md->lines->open();
        }
        md->linesChanged = false;
        if (!md->master->isActive())
            md->master->open();
        md->master->insert();
    } catch (...) {
        // Left set after a failure, the flag would make loadEntryRecord skip every later document.
        lInserting = false;
        throw;
    }
    lInserting = false;
}

Dataset *TfBaseFormDBMD::findDataset(const QString &componentName)
{
    // The header is compared first, so it wins if both datasets carry the same name.
    if (md->master && componentName.compare(md->masterName, Qt::CaseInsensitive) == 0)
        return md->master;
    if (md->detail && componentName.compare(md->detailName, Qt::CaseInsensitive) == 0)
        return md->detail;
    return TfBaseFormDB::findDataset(componentName);
}

void TfBaseFormDBMD::dSourceStateChange()
{
    TfBaseFormDB::dSourceStateChange();
    const bool editing = md->master->isEditing();
    SpeedButton1->setEnabled(editing);
    // Once the header leaves edit, an open line is discarded. This is why prepareSave posts it
    // before the header is saved.
    if (!editing && md->detail && md->detail->isEditing())
        md->detail->cancel();
    // The state can change before setDetail has made the level. Deleting through the grid is not
    // switched here and stays off as setDetail left it.
    if (md->level) {
        GridViewOptions &options = md->level->options();
        options.allowEdit = editing;
        options.autoEdit = editing;
        options.allowInsert = editing;
        options.allowAppend = editing;
    }
}

void TfBaseFormDBMD::FormKeyDown(QKeyEvent &key, bool &consumed)
{
    TfBaseFormDB::FormKeyDown(key, consumed);
    QTableView *view = detailView();
    QWidget *focused = QApplication::focusWidget();
    // When the focus is already inside the grid, Page Down is left for the grid to handle.
    if (consumed || !view || !entryPageActive() || key.key() != Qt::Key_PageDown || key.modifiers() != Qt::NoModifier
        || !GroupBox3->isEnabled() || (focused && md->grid->isAncestorOf(focused)))
        return;
    view->setFocus(Qt::OtherFocusReason);
    consumed = true;
}

void TfBaseFormDBMD::SpeedButton1Click()
{
    // The button's state is tested because this public method can also be called without a click.
    if (SpeedButton1->isEnabled() && md->detail && md->detail->isActive() && !md->detail->isEmpty())
        md->detail->deleteRecord();
}

void TfBaseFormDBMD::SpeedButton2Click()
{
    printListReport();
}

} // namespace vexa::framework
