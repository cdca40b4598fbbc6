#include "framework/grid/datagrid.h"

#include "core/messages/messageservice.h"
#include "framework/grid/columnheader.h"
#include "framework/grid/gridlevel.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/edittext.h"
#include "platform/data/fieldvalue.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace vexa::framework {

using platform::Dataset;
using platform::DatasetChange;
using platform::DatasetModel;

namespace {

bool isTypedAsText(platform::FieldType type)
{
    return platform::fieldvalue::isNumber(type) || type == platform::FieldType::DateTime;
}

/// The rows a level shows: its records in groups, with a group header row
/// before and a group footer row after each group when the level is grouped;
/// collapsed groups show their header rows alone.
/// Record cells come from the DatasetModel over the level's dataset.
class LevelModel : public QAbstractTableModel
{
public:
    enum class RowKind { Record, GroupHeader, GroupFooter };

    explicit LevelModel(GridLevel &level, QObject *parent)
        : QAbstractTableModel(parent)
        , m_level(level)
        , m_source(level.dataset(), this)
    {
        connect(&m_source, &QAbstractItemModel::modelReset, this, &LevelModel::rebuild);
        connect(&m_source, &QAbstractItemModel::rowsInserted, this, &LevelModel::rebuild);
        connect(&m_source, &QAbstractItemModel::rowsRemoved, this, &LevelModel::rebuild);
        connect(&m_source, &QAbstractItemModel::dataChanged, this, &LevelModel::followChange);
        if (GridLevel *master = level.master()) {
            m_masterSubscription = master->dataset().subscribe([this](const DatasetChange &change) {
                using Kind = DatasetChange::Kind;
                if (change.kind == Kind::Reset || change.kind == Kind::Scrolled || change.kind == Kind::RowChanged
                    || change.kind == Kind::RowInserted || change.kind == Kind::RowRemoved)
                    rebuild();
            });
        }
        rebuild();
    }

    GridLevel &level() const { return m_level; }
    DatasetModel &source() { return m_source; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_level.columnCount();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        const Row &row = m_rows[std::size_t(index.row())];
        if (row.kind == RowKind::Record) {
            const platform::Field *field = m_level.fieldOf(index.column());
            const int column = field ? m_source.columnOfField(*field) : -1;
            if (column < 0)
                return QVariant();
            if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && m_level.rowColours)
                if (const auto colours = m_level.rowColours(row.recNo))
                    return role == Qt::BackgroundRole ? colours->background : colours->text;
            const GridColumn &shown = m_level.column(index.column());
            if (!shown.icons.isEmpty() && (role == Qt::DisplayRole || role == Qt::DecorationRole)) {
                if (role == Qt::DisplayRole)
                    return QVariant();
                const QString state =
                    m_source.data(m_source.index(DatasetModel::rowOfRecord(row.recNo), column), Qt::DisplayRole)
                        .toString()
                        .trimmed();
                const auto icon = shown.icons.constFind(state);
                return icon == shown.icons.cend() ? QVariant() : QVariant(*icon);
            }
            if (role == Qt::BackgroundRole && shown.background)
                return *shown.background;
            if (role == Qt::ForegroundRole && shown.foreground)
                return *shown.foreground;
            if (role == Qt::FontRole && shown.font)
                return *shown.font;
            const QVariant data = m_source.data(m_source.index(DatasetModel::rowOfRecord(row.recNo), column), role);
            // Numbers and dates are edited as text, so the cell editor is a
            // line edit that reads and writes them as every editor does
            // (Turkish numbers by the edit format, typed dates).
            if (role == Qt::EditRole && isTypedAsText(field->type()))
                return platform::EditText::text(*field, data);
            return data;
        }
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        if (role == Qt::BackgroundRole)
            return QApplication::palette().alternateBase();
        if (role != Qt::DisplayRole)
            return QVariant();
        const GridLevel::Group &group = *row.group;
        if (row.kind == RowKind::GroupHeader)
            // An inner level's header stands indented under its outer one's.
            return index.column() == headerColumn()
                       ? QVariant(QString(row.depth * 4, QLatin1Char(' ')) + m_level.captionOf(group.column)
                                  + QStringLiteral(": ") + group.text)
                       : QVariant();
        const SummaryKind kind = m_level.column(index.column()).groupFooter;
        return m_level.summaryText(index.column(), m_level.summary(index.column(), group.records, kind));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section >= m_level.columnCount())
            return QVariant();
        if (role == Qt::DisplayRole)
            return m_level.captionOf(section);
        if (role == Qt::FontRole && m_level.column(section).titleFont)
            return *m_level.column(section).titleFont;
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        if (m_rows[std::size_t(index.row())].kind != RowKind::Record)
            return Qt::ItemIsEnabled;
        const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        const platform::Field *field = m_level.fieldOf(index.column());
        const bool editable = m_level.options().allowEdit && field && !field->isReadOnly()
                              && !m_level.column(index.column()).readOnly && m_level.dataset().canModify();
        return editable ? flags | Qt::ItemIsEditable : flags;
    }

    /// A cell's change goes to its record's field; a browsing dataset
    /// starts editing only when the level's options say auto-edit. Typed
    /// text is read (EditText) before the record moves or starts editing, so
    /// a refused text changes nothing; an editor closed on the text it was
    /// given writes nothing, as the edit text may round the stored value.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        Dataset &dataset = m_level.dataset();
        const int recNo = recordOfRow(index.row());
        if (recNo < 1 || (!dataset.isEditing() && !m_level.options().autoEdit))
            return false;
        if (value == data(index, Qt::EditRole))
            return true;
        platform::Field *field = m_level.fieldOf(index.column());
        return runControlEvent([&] {
            const QVariant typed = value.typeId() == QMetaType::QString
                                       ? platform::EditText::value(*field, value.toString())
                                       : value;
            if (dataset.recNo() != recNo)
                dataset.setRecNo(recNo);
            if (!dataset.isEditing())
                dataset.edit();
            field->setValue(typed);
        });
    }

    bool isGroupHeader(int row) const
    {
        return row >= 0 && row < rowCount() && m_rows[std::size_t(row)].kind == RowKind::GroupHeader;
    }
    /// Where a group header row's text stands: the first visible column, as
    /// the grouping column itself is often hidden.
    int headerColumn() const
    {
        for (int c = 0; c < m_level.columnCount(); ++c)
            if (m_level.column(c).visible)
                return c;
        return 0;
    }

    int rowOfRecord(int recNo) const
    {
        return recNo > 0 && recNo < int(m_rowOfRecord.size()) ? m_rowOfRecord[std::size_t(recNo)] : -1;
    }
    int recordOfRow(int row) const
    {
        return row >= 0 && row < rowCount() && m_rows[std::size_t(row)].kind == RowKind::Record
                   ? m_rows[std::size_t(row)].recNo
                   : 0;
    }

    void rebuild()
    {
        beginResetModel();
        m_groups = m_level.groups();
        m_rows.clear();
        const bool grouped = m_level.groupColumn() >= 0;
        const bool open = !grouped || m_level.groupsExpanded();
        const bool footers = grouped && open && m_level.hasGroupFooter();
        for (const GridLevel::Group &group : m_groups)
            addRows(group, grouped, open, footers, 0);
        m_rowOfRecord.assign(std::size_t(m_level.dataset().recordCount()) + 1, -1);
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (m_rows[r].kind == RowKind::Record)
                m_rowOfRecord[std::size_t(m_rows[r].recNo)] = int(r);
        }
        endResetModel();
    }

private:
    /// A group's header, then its subgroups' rows or its records, then its
    /// footer; a collapsed level shows its outermost headers alone.
    void addRows(const GridLevel::Group &group, bool grouped, bool open, bool footers, int depth)
    {
        if (grouped)
            m_rows.push_back(Row{RowKind::GroupHeader, 0, &group, depth});
        if (!open)
            return;
        if (!group.subgroups.empty()) {
            for (const GridLevel::Group &sub : group.subgroups)
                addRows(sub, grouped, open, footers, depth + 1);
        } else {
            for (int recNo : group.records)
                m_rows.push_back(Row{RowKind::Record, recNo, &group, depth});
        }
        if (footers)
            m_rows.push_back(Row{RowKind::GroupFooter, 0, &group, depth});
    }

    /// A changed value moves no row of an ungrouped top level; anywhere else
    /// it may regroup rows or move them to another master record.
    void followChange(const QModelIndex &topLeft, const QModelIndex &bottomRight)
    {
        if (m_level.master() || m_level.groupColumn() >= 0 || columnCount() == 0) {
            rebuild();
            return;
        }
        const int first = rowOfRecord(DatasetModel::recordOfRow(topLeft.row()));
        const int last = rowOfRecord(DatasetModel::recordOfRow(bottomRight.row()));
        if (first >= 0 && last >= 0)
            Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
    }

    struct Row
    {
        RowKind kind;
        int recNo;
        /// Into m_groups, which stays as it is until the next rebuild.
        const GridLevel::Group *group;
        /// The grouping level of a header or footer row, 0 outermost.
        int depth;
    };

    GridLevel &m_level;
    DatasetModel m_source;
    std::vector<GridLevel::Group> m_groups;
    std::vector<Row> m_rows;
    /// The row of each record number (index 0 unused), -1 for a record not shown.
    std::vector<int> m_rowOfRecord;
    Dataset::Subscription m_masterSubscription;
};

/// Whether the view of `level` adds records after its last one: a top level
/// whose options allow it. New records come only at the top level: a detail
/// record would need the master's key before it shows.
bool appendsRecords(GridLevel &level)
{
    const Dataset &dataset = level.dataset();
    return !level.master() && level.options().allowAppend && dataset.isActive() && dataset.canModify();
}

/// Whether a new record may follow now: not while the record being added is
/// still untouched (a new record typed into is posted and followed by
/// another).
bool mayAppend(GridLevel &level)
{
    const Dataset &dataset = level.dataset();
    return appendsRecords(level) && (dataset.state() != Dataset::State::Insert || dataset.isModified());
}

/// The selection of a level's view: the current cell does not move while
/// the open cell editor holds a text its field refuses (`mayMove`).
class GuardedSelection : public QItemSelectionModel
{
public:
    GuardedSelection(QAbstractItemModel *model, std::function<bool()> mayMove, QObject *parent)
        : QItemSelectionModel(model, parent)
        , m_mayMove(std::move(mayMove))
    {
    }

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index != currentIndex() && !m_mayMove())
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    std::function<bool()> m_mayMove;
};

/// The table view of a level. A cell editor's text is read by its field
/// (EditText) before the edit ends: a refused one is shown, and the editor
/// stays open on its cell with the text and the focus, whether the user
/// pressed Enter, Tab or an arrow, clicked another cell or another control,
/// or the record was to move. Esc closes the editor without writing
/// (the delegate's own rule).
class GridView : public QTableView
{
public:
    explicit GridView(QWidget *parent)
        : QTableView(parent)
    {
    }

    using QTableView::edit;

    void setLevelModel(LevelModel *model)
    {
        m_model = model;
        setModel(model);
        QItemSelectionModel *plain = selectionModel();
        setSelectionModel(new GuardedSelection(model, [this] { return mayMove(); }, this));
        delete plain;
    }

    /// The cell editor open on the current cell, or nullptr.
    QWidget *openEditor() const
    {
        return state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
    }

    /// Whether the current cell may change: no editor is open, or its field
    /// takes its text. A refused text is shown; the editor keeps it.
    bool mayMove()
    {
        if (m_syncing)
            return true;
        QWidget *editor = openEditor();
        const platform::Field *field = editor && m_model ? m_model->level().fieldOf(currentIndex().column()) : nullptr;
        const QVariant typed = editor ? editor->metaObject()->userProperty().read(editor) : QVariant();
        if (!field || typed.typeId() != QMetaType::QString)
            return true;
        m_telling = true;
        const bool read = runControlEvent([&] { platform::EditText::value(*field, typed.toString()); });
        m_telling = false;
        if (!read)
            focusAfterMessage(*editor);
        return read;
    }

    /// Writes the open cell editor's text into its field and closes it, as
    /// leaving the cell does, so that a record typed into counts as changed.
    void commitOpenEditor()
    {
        if (QWidget *editor = openEditor()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    /// Adds a record after the last one, the open editor's text written
    /// first; whether one was started.
    bool appendRecord()
    {
        commitOpenEditor();
        if (!m_model || !mayAppend(m_model->level()))
            return false;
        Dataset &dataset = m_model->level().dataset();
        runControlEvent([&] { dataset.append(); });
        return true;
    }

    /// Follows the dataset, which has moved already: no editor holds it back.
    void followDataset(const QModelIndex &index)
    {
        m_syncing = true;
        setCurrentIndex(index);
        m_syncing = false;
    }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        const bool editing = QTableView::edit(index, trigger, event);
        // Installed after the delegate's filter, so it sees the editor's events first.
        if (QWidget *editor = indexWidget(index); editing && editor)
            editor->installEventFilter(this);
        return editing;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(watched);
        if (!editor || editor != openEditor())
            return QTableView::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool ends = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return
                              || key == Qt::Key_Enter;
            return ends && !mayMove();
        }
        if (event->type() != QEvent::FocusOut)
            return false;
        // The message box of a refusal takes the focus for a moment.
        if (m_telling)
            return true;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *now = QApplication::focusWidget();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !now
            || editor->isAncestorOf(now))
            return false;
        // A click in the view: the cell it makes current decides (mayMove).
        if (now == this || isAncestorOf(now)) {
            editor->setFocus();
            return true;
        }
        return !mayMove();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (!mayMove())
            return;
        // A click below the last row adds a record, as Down on the last one does.
        if (event->button() == Qt::LeftButton && rowAt(event->position().toPoint().y()) < 0 && m_model
            && appendsRecords(m_model->level())) {
            setFocus(Qt::MouseFocusReason);
            appendRecord();
            return;
        }
        QTableView::mousePressEvent(event);
    }

private:
    LevelModel *m_model = nullptr;
    bool m_telling = false;
    bool m_syncing = false;
};

/// The keys that add and delete records in a level's view, as far as the
/// level's options allow them. New records come only at the top level: a
/// detail record would need the master's key before it shows.
class RecordKeys : public QObject
{
public:
    RecordKeys(GridView &table, LevelModel &model)
        : QObject(&table)
        , m_table(table)
        , m_model(model)
    {
        table.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_table || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        GridLevel &level = m_model.level();
        const GridViewOptions &options = level.options();
        Dataset &dataset = level.dataset();
        if (!dataset.isActive() || !dataset.canModify())
            return false;
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier && options.allowDelete) {
            if (m_table.mayMove() && !dataset.isEmpty()
                && (!options.confirmDelete
                    || core::MesajGoster(QStringLiteral("Kayıt silinsin mi?"), QStringLiteral("Onay"),
                                         core::MesajTipi::EvetHayir)
                           == core::mesajSonucu::Evet))
                runControlEvent([&] { dataset.deleteRecord(); });
            return true;
        }
        if (level.master() || key->modifiers() != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Insert && options.allowInsert) {
            if (m_table.mayMove())
                runControlEvent([&] { dataset.insert(); });
            return true;
        }
        // Down from the last record's open editor too: what it holds is
        // written first.
        if (key->key() == Qt::Key_Down && appendsRecords(level) && onLastRecord()) {
            if (!m_table.mayMove())
                return true;
            return m_table.appendRecord();
        }
        return false;
    }

private:
    bool onLastRecord() const
    {
        const std::vector<int> shown = m_model.level().records();
        return shown.empty() || m_model.recordOfRow(m_table.currentIndex().row()) == shown.back();
    }

    GridView &m_table;
    LevelModel &m_model;
};

/// Draws a cell's text as HTML.
class RichTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString html = item.text;
        item.text.clear();
        QStyle *style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        QTextDocument document;
        document.setDefaultFont(item.font);
        document.setHtml(html);
        painter->save();
        painter->translate(item.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), item.rect.size()));
        document.drawContents(painter);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QTextDocument document;
        document.setDefaultFont(option.font);
        document.setHtml(index.data(Qt::DisplayRole).toString());
        return QSize(int(document.idealWidth()), int(document.size().height()));
    }
};

/// A header row that follows the table's sections: one section per run of
/// columns (bands) or per column (footer), sized and scrolled with them.
class HeaderStrip : public QHeaderView
{
public:
    HeaderStrip(QTableView &table, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
        , m_table(table)
    {
        setModel(&m_texts);
        setSectionResizeMode(QHeaderView::Fixed);
        // A strip keeps its one row's height; the table takes the rest.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setSectionsClickable(false);
        setStretchLastSection(false);
        setViewportMargins(table.frameWidth(), 0, table.frameWidth(), 0);
        connect(table.horizontalHeader(), &QHeaderView::sectionResized, this, &HeaderStrip::layoutSections);
        connect(table.horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { setOffset(m_table.horizontalHeader()->offset()); });
    }

    /// Sections as runs of columns, each with its text.
    void setSections(std::vector<std::pair<int, int>> runs, const QStringList &texts)
    {
        m_runs = std::move(runs);
        m_texts.clear();
        m_texts.setColumnCount(int(m_runs.size()));
        for (int s = 0; s < int(m_runs.size()); ++s)
            m_texts.setHorizontalHeaderItem(s, new QStandardItem(texts.value(s)));
        layoutSections();
    }

    void setText(int section, const QString &text, Qt::Alignment alignment)
    {
        if (QStandardItem *item = m_texts.horizontalHeaderItem(section)) {
            item->setText(text);
            item->setTextAlignment(alignment);
        }
    }

    QString text(int section) const
    {
        const QStandardItem *item = m_texts.horizontalHeaderItem(section);
        return item ? item->text() : QString();
    }

private:
    void layoutSections()
    {
        const QHeaderView *header = m_table.horizontalHeader();
        for (int s = 0; s < int(m_runs.size()); ++s) {
            int width = 0;
            for (int c = m_runs[std::size_t(s)].first; c < m_runs[std::size_t(s)].second; ++c)
                width += header->sectionSize(c);
            resizeSection(s, width);
        }
        setOffset(header->offset());
    }

    QTableView &m_table;
    QStandardItemModel m_texts;
    std::vector<std::pair<int, int>> m_runs;
};

/// The view of one level with its band header and footer.
struct Pane
{
    GridLevel *level = nullptr;
    QWidget *box = nullptr;
    GridView *table = nullptr;
    LevelModel *model = nullptr;
    HeaderStrip *bands = nullptr;
    HeaderStrip *footer = nullptr;
    ColumnHeader *header = nullptr;
    bool syncing = false;
};

} // namespace

struct DataGrid::Private
{
    DataGrid *self;
    GridLevel *top = nullptr;
    QSplitter *splitter = nullptr;
    std::vector<std::unique_ptr<Pane>> panes;
    RichTextDelegate *richText = nullptr;

    Pane *paneOf(const GridLevel &level) const
    {
        for (const auto &pane : panes) {
            if (pane->level == &level)
                return pane.get();
        }
        return nullptr;
    }

    void build();
    void addPane(GridLevel &level);
    void setUpColumns(Pane &pane);
    void updateFooter(Pane &pane);
    void spanGroupHeaders(Pane &pane);
    void showCurrent(Pane &pane);
    void moveDataset(Pane &pane, int row);
};

void DataGrid::Private::build()
{
    // The views go before the panes their connections point at.
    delete splitter;
    panes.clear();
    splitter = new QSplitter(Qt::Vertical, self);
    self->layout()->addWidget(splitter);
    for (GridLevel *level = top; level; level = level->detail())
        addPane(*level);
}

void DataGrid::Private::addPane(GridLevel &level)
{
    auto pane = std::make_unique<Pane>();
    Pane *p = pane.get();
    p->level = &level;
    p->box = new QWidget(splitter);
    auto *layout = new QVBoxLayout(p->box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    p->table = new GridView(p->box);
    p->table->setObjectName(level.name());
    p->header = new ColumnHeader(p->table);
    p->table->setHorizontalHeader(p->header);
    QObject::connect(p->header, &QHeaderView::sectionClicked, p->table, [&level](int column) {
        if (level.headingClicked)
            runControlEvent([&level, column] { level.headingClicked(column); });
    });
    p->table->verticalHeader()->setVisible(level.options().indicator);
    p->table->setSelectionBehavior(QAbstractItemView::SelectRows);
    p->table->setSelectionMode(QAbstractItemView::SingleSelection);
    p->model = new LevelModel(level, p->table);
    p->table->setLevelModel(p->model);
    new RecordKeys(*p->table, *p->model);
    if (!level.colors().isEmpty())
        p->box->setPalette(level.colors().applied(p->box->palette()));
    p->bands = new HeaderStrip(*p->table, p->box);
    p->footer = new HeaderStrip(*p->table, p->box);
    layout->addWidget(p->bands);
    layout->addWidget(p->table);
    layout->addWidget(p->footer);

    QObject::connect(p->model, &QAbstractItemModel::modelReset, p->table, [this, p] {
        spanGroupHeaders(*p);
        updateFooter(*p);
        showCurrent(*p);
    });
    QObject::connect(p->model, &QAbstractItemModel::dataChanged, p->table, [this, p] { updateFooter(*p); });
    QObject::connect(&p->model->source(), &DatasetModel::currentRowChanged, p->table, [this, p] { showCurrent(*p); });
    QObject::connect(p->table->selectionModel(), &QItemSelectionModel::currentRowChanged, p->table,
                     [this, p](const QModelIndex &current) { moveDataset(*p, current.row()); });
    QObject::connect(qApp, &QApplication::focusChanged, p->table,
                     [table = p->table, level = p->level](QWidget *, QWidget *now) {
                         if (now == table)
                             level->setFocused();
                     });
    panes.push_back(std::move(pane));
    setUpColumns(*p);
    showCurrent(*p);
}

void DataGrid::Private::setUpColumns(Pane &pane)
{
    GridLevel &level = *pane.level;
    std::vector<std::pair<int, int>> runs;
    QStringList captions;
    for (int c = 0; c < level.columnCount();) {
        const GridColumn &column = level.column(c);
        pane.table->setColumnHidden(c, !column.visible);
        // A design's width is the least: its caption shows whole in our font.
        const int width = column.width > 0 ? column.width : pane.header->defaultSectionSize();
        pane.table->setColumnWidth(c, std::max(width, pane.header->fittingWidth(c)));
        pane.table->setItemDelegateForColumn(c, column.kind == ColumnKind::RichText ? richText : nullptr);
        ++c;
    }
    for (int c = 0; c < level.columnCount();) {
        const auto band = std::find_if(level.bands().begin(), level.bands().end(), [c](const GridBand &b) {
            return b.firstColumn == c && b.columnCount > 0;
        });
        const int end = band == level.bands().end() ? c + 1 : std::min(c + band->columnCount, level.columnCount());
        runs.emplace_back(c, end);
        captions << (band == level.bands().end() ? QString() : band->caption);
        c = end;
    }
    pane.bands->setSections(runs, captions);
    pane.bands->setVisible(!level.bands().empty());

    runs.clear();
    for (int c = 0; c < level.columnCount(); ++c)
        runs.emplace_back(c, c + 1);
    pane.footer->setSections(runs, QStringList());
    pane.footer->setVisible(level.hasFooter());
    pane.model->rebuild();
}

void DataGrid::Private::updateFooter(Pane &pane)
{
    const GridLevel &level = *pane.level;
    if (!level.hasFooter())
        return;
    const std::vector<int> records = level.records();
    for (int c = 0; c < level.columnCount(); ++c) {
        const QVariant value = level.summary(c, records, level.column(c).footer);
        const Qt::Alignment alignment = value.isNull() ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : Qt::AlignRight | Qt::AlignVCenter;
        pane.footer->setText(c, level.summaryText(c, value), alignment);
    }
}

void DataGrid::Private::spanGroupHeaders(Pane &pane)
{
    pane.table->clearSpans();
    const int first = pane.model->headerColumn();
    const int columns = pane.model->columnCount() - first;
    if (columns < 2)
        return;
    for (int row = 0; row < pane.model->rowCount(); ++row)
        if (pane.model->isGroupHeader(row))
            pane.table->setSpan(row, first, 1, columns);
}

void DataGrid::Private::showCurrent(Pane &pane)
{
    const Dataset &dataset = pane.level->dataset();
    const int row = dataset.isActive() ? pane.model->rowOfRecord(dataset.recNo()) : -1;
    if (row == pane.table->currentIndex().row())
        return;
    pane.syncing = true;
    const int column = std::max(pane.table->currentIndex().column(), 0);
    pane.table->followDataset(row < 0 ? QModelIndex() : pane.model->index(row, column));
    pane.syncing = false;
}

void DataGrid::Private::moveDataset(Pane &pane, int row)
{
    if (pane.syncing)
        return;
    const int recNo = pane.model->recordOfRow(row);
    if (recNo > 0 && recNo != pane.level->dataset().recNo())
        runControlEvent([&] { pane.level->focusRecord(recNo); });
    else
        pane.level->setFocused();
    showCurrent(pane);
}

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    d->self = this;
    d->richText = new RichTextDelegate(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

DataGrid::~DataGrid()
{
    delete d->splitter;
}

void DataGrid::setLevel(GridLevel *top)
{
    d->top = top;
    d->build();
}

GridLevel *DataGrid::level() const { return d->top; }

void DataGrid::rebuild()
{
    d->build();
}

QTableView *DataGrid::view(const GridLevel &level) const
{
    const Pane *pane = d->paneOf(level);
    return pane ? pane->table : nullptr;
}

QString DataGrid::footerText(const GridLevel &level, int column) const
{
    const Pane *pane = d->paneOf(level);
    return pane ? pane->footer->text(column) : QString();
}

bool DataGrid::isFooterVisible(const GridLevel &level) const
{
    const Pane *pane = d->paneOf(level);
    return pane && !pane->footer->isHidden();
}

} // namespace vexa::framework
