/*
 * Lets the user tick the stages a board shows and edit the fields of the selected one. The grid is
 * filled once from the stage table and holds the ticks, which are not stored in the table; the
 * edits are bound to the table's current record. A move in the grid therefore has to move the
 * table too, and this goes through `selectRow` whether it starts with the user or in code. Edited
 * records are collected by the cached updater, and the caller has to call `applyChanges` after the
 * dialog was accepted to write them.
 */
#include "framework/boards/stagechooser.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/session/session.h"
#include "framework/boards/cachedupdates.h"
#include "framework/forms/tfbaseform.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbedit.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/sqlcondition.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

constexpr int ActiveColumn = 1;
constexpr int TitleColumn = 2;
constexpr int KeyColumn = 3;
const QString Ticked = u"X"_s;

/// A ticked "Aktif" cell shows a check mark, centred; its text stays "X".
class TickDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell in two passes: first the normal item without its text, so that selection and
    // background stay as the style paints them, then the check mark on top.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        // The text is read from the model again, because the copy in `plain` was cleared.
        if (index.data().toString() != Ticked)
            return;
        QStyleOptionViewItem mark = option;
        const int side = std::min(option.rect.width(), option.rect.height()) - 2;
        // A square that fits the smaller side with one pixel to spare at each edge: a cell of 35 ×
        // 24 gives a side of 22, centred in the cell.
        mark.rect = QRect(0, 0, side, side);
        mark.rect.moveCenter(option.rect.center());
        mark.state = QStyle::State_Enabled | QStyle::State_On;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &mark, painter, widget);
    }
};

} // namespace

struct StageChooser::Private
{
    Private(core::Session &session, const BoardDescription &board)
        : session(session)
        , board(board)
        , stages(session.DBConn)
    {
    }

    core::Session &session;
    // Held by reference, so the board's description must outlive the dialog.
    const BoardDescription &board;
    platform::QueryDataset stages;
    // Points to the updater that the stage table owns, kept so that `applyChanges` can reach it by
    // its own type.
    CachedUpdates *cached = nullptr;
    QHash<QString, QWidget *> edits;
    QList<TQVLDBComEdit5 *> colourEdits;
};

StageChooser::StageChooser(core::Session &session, const BoardDescription &board, const QSet<double> &shown, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session, board))
{
    setObjectName(board.chooserClass);
    setWindowTitle(board.chooserTitle);
    paintInContentColour(session, *this);

    platform::SqlCondition::checkIdentifier(board.stageTable);
    core::AlanlariOlustur(session, board.stageTable, d->stages);
    // The order by EKIPNO is also the order of the grid's rows, as `fill` goes through the records
    // one by one.
    d->stages.setSql(u"SELECT * FROM %1 ORDER BY EKIPNO"_s.arg(board.stageTable));
    auto cached = std::make_unique<CachedUpdates>(core::UpdateSQLOlustur(session, board.stageTable).updater(), u"EKIPNO"_s);
    d->cached = cached.get();
    // Installed before the table is opened, so no post can reach the database directly. The
    // pointer was taken before this move, which leaves `cached` empty.
    d->stages.setUpdater(std::move(cached));
    d->stages.open();

    auto *layout = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnTumunuSec = ToolBar1->addAction(u"Tümünü Seç"_s);
    btnTumunuKaldir = ToolBar1->addAction(u"Tümünü Kaldır"_s);
    ToolBar1->addSeparator();
    btnKaydet = ToolBar1->addAction(u"Kaydet"_s);
    btnCikis = ToolBar1->addAction(u"Çıkış"_s);
    btnTumunuSec->setObjectName(u"btnTumunuSec"_s);
    btnTumunuKaldir->setObjectName(u"btnTumunuKaldir"_s);
    btnKaydet->setObjectName(u"btnKaydet"_s);
    btnCikis->setObjectName(u"btnCikis"_s);
    connect(btnTumunuSec, &QAction::triggered, this, [this] { setAllTicked(true); });
    connect(btnTumunuKaldir, &QAction::triggered, this, [this] { setAllTicked(false); });
    connect(btnKaydet, &QAction::triggered, this, [this] { runControlEvent([this] { btnKaydetClick(); }); });
    connect(btnCikis, &QAction::triggered, this, [this] { btnCikisClick(); });
    layout->addWidget(ToolBar1);
    if (!board.chooserBanner.isEmpty()) {
        auto *banner = new QLabel(board.chooserBanner, this);
        banner->setObjectName(u"lblBanner"_s);
        banner->setWordWrap(true);
        layout->addWidget(banner);
    }

    auto *body = new QHBoxLayout;
    sg1 = new QTableWidget(this);
    sg1->setObjectName(u"sg1"_s);
    sg1->setColumnCount(4);
    sg1->setHorizontalHeaderLabels({QString(), u"Aktif"_s, u"Başlık"_s, QString()});
    sg1->verticalHeader()->hide();
    sg1->setColumnWidth(0, 10);
    sg1->setColumnWidth(ActiveColumn, 35);
    sg1->setColumnWidth(TitleColumn, 160);
    // The hidden column carries each row's stage number, which links the grid to the table without
    // relying on row positions.
    sg1->setColumnHidden(KeyColumn, true);
    sg1->horizontalHeader()->setStretchLastSection(false);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1->setItemDelegateForColumn(ActiveColumn, new TickDelegate(sg1));
    sg1->setMinimumWidth(230);
    connect(sg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { toggle(row); });
    connect(sg1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                // A move between cells of the same row changes no stage, so it is not passed on.
                if (row != previous)
                    runControlEvent([this, row] { selectRow(row); });
            });
    body->addWidget(sg1, 1);

    auto *edits = new QFormLayout;
    for (const ChooserEdit &edit : board.chooserEdits) {
        QWidget *widget = nullptr;
        if (edit.kind == ChooserEdit::Kind::Text) {
            auto *text = new DbEdit(this);
            text->link().bind(&d->stages, edit.column);
            widget = text;
        } else {
            auto *lookup = new TQVLDBComEdit5(session, this);
            lookup->link().bind(&d->stages, edit.column);
            if (edit.kind == ChooserEdit::Kind::Colour) {
                lookup->setXlTable(u"XCOLOR"_s);
                // Collected apart because swatches have to be refreshed by `showColours` after
                // each change of record.
                d->colourEdits << lookup;
            } else {
                lookup->setXlTable(edit.lookupTable);
                lookup->setXlFilter(edit.lookupFilter);
                // The lookup's key column also sets the order of its list.
                lookup->setXlOrder(edit.lookupKey);
                lookup->setXlKey(edit.lookupKey);
                lookup->setOnExit([lookup] { lookup->OnExitXX(); });
            }
            lookup->setButtonGlyphKind(TQVLDBComEdit5::TButtonGlyphKind::gkEllipsis);
            lookup->setOnClickButton([lookup] { lookup->btnclick(); });
            widget = lookup;
        }
        // The object name follows from the column, such as "edtEKIPADI" for EKIPADI.
        widget->setObjectName(u"edt"_s + edit.column);
        d->edits.insert(edit.column, widget);
        edits->addRow(edit.caption, widget);
    }
    body->addLayout(edits, 1);
    layout->addLayout(body, 1);
    resize(520, 360);

    // Comes last, since selecting the first row already runs `selectRow`, which needs the
    // connection above and the finished colour edits.
    fill(shown);
}

// `d` and the stage table in it are released before the QWidget base deletes the child widgets, so
// children bound to the table cannot be left to the base.
StageChooser::~StageChooser()
{
    // The edits go before the stage table they show.
    qDeleteAll(d->edits);
    d->edits.clear();
}

void StageChooser::fill(const QSet<double> &shown)
{
    const int stages = d->stages.recordCount();
    // An empty stage table still shows one blank row. It gets no items, which is how `rows`,
    // `toggle` and `selectRow` recognise and skip it.
    sg1->setRowCount(std::max(1, stages));
    for (int row = 0; row < stages; ++row) {
        const platform::Dataset &s = d->stages;
        // Grid rows count from 0 and the table's records from 1. `valueAt` reads a record by its
        // number, so the loop need not move the current record.
        const double ekipno = s.valueAt(row + 1, s.fieldByName(u"EKIPNO"_s).index()).toDouble();
        const QString title = s.valueAt(row + 1, s.fieldByName(u"EKIPADI"_s).index()).toString();
        sg1->setItem(row, ActiveColumn, new QTableWidgetItem(shown.contains(ekipno) ? Ticked : QString()));
        sg1->setItem(row, TitleColumn, new QTableWidgetItem(title));
        // Written without exponent or decimals so that it reads back as the same whole number: the
        // default format would turn 1234567 into "1.23457e+06".
        sg1->setItem(row, KeyColumn, new QTableWidgetItem(QString::number(ekipno, 'f', 0)));
    }
    // Makes the first row current, which leads to `selectRow(0)` through the grid's signal.
    // `rowSelected` is still unset at this time.
    if (stages > 0)
        sg1->setCurrentCell(0, TitleColumn);
    showColours();
}

// Returns one entry per row that has a stage number, ticked or not, in grid order; the blank row
// of an empty table is left out.
QList<StageChooser::Row> StageChooser::rows() const
{
    QList<Row> rows;
    for (int row = 0; row < sg1->rowCount(); ++row) {
        const QTableWidgetItem *key = sg1->item(row, KeyColumn);
        if (!key)
            continue;
        const QTableWidgetItem *active = sg1->item(row, ActiveColumn);
        rows << Row{key->text().toDouble(), active && active->text() == Ticked};
    }
    return rows;
}

void StageChooser::toggle(int row)
{
    QTableWidgetItem *title = sg1->item(row, TitleColumn);
    QTableWidgetItem *active = sg1->item(row, ActiveColumn);
    if (!title || !active || title->text().trimmed().isEmpty())
        return;
    active->setText(active->text() == Ticked ? QString() : Ticked);
}

// Goes by the presence of the cell alone, so stages with a blank title are set too, unlike in
// `toggle`.
void StageChooser::setAllTicked(bool ticked)
{
    for (int row = 0; row < sg1->rowCount(); ++row)
        if (QTableWidgetItem *active = sg1->item(row, ActiveColumn))
            active->setText(ticked ? Ticked : QString());
}

// Works in two steps when called from code: if the grid stands elsewhere, it is only moved, and
// its change signal calls this method again with the row now current. The second call does the
// work, so table, swatches and `rowSelected` follow just once.
void StageChooser::selectRow(int row)
{
    if (sg1->currentRow() != row) {
        sg1->setCurrentCell(row, TitleColumn);
        return;
    }
    const QTableWidgetItem *key = sg1->item(row, KeyColumn);
    if (!key)
        return;
    // Finds the record by its number; the bound edits then show that record.
    d->stages.locate(u"EKIPNO"_s, key->text().toDouble());
    showColours();
    if (rowSelected)
        rowSelected(*this);
}

int StageChooser::selectedRow() const
{
    return sg1->currentRow();
}

void StageChooser::showColours()
{
    for (TQVLDBComEdit5 *edit : std::as_const(d->colourEdits))
        edit->showAsSwatch();
}

platform::QueryDataset &StageChooser::stages() const
{
    return d->stages;
}

// Posts an edit still open, so that the updater has noted its record before the changed ones are
// written.
void StageChooser::applyChanges()
{
    if (d->stages.isEditing())
        d->stages.post();
    d->cached->apply(d->stages);
}

QWidget *StageChooser::editOf(const QString &column) const
{
    return d->edits.value(column);
}

// The toolbar owns the action; the caller connects it.
QAction *StageChooser::addButton(const QString &caption)
{
    auto *action = new QAction(caption, ToolBar1);
    ToolBar1->insertAction(btnKaydet, action);
    return action;
}

// Writes nothing to the database. It posts the open edit to the cached updater and closes with the
// accepted result, which tells the caller to go on with `applyChanges`.
void StageChooser::btnKaydetClick()
{
    if (d->stages.isEditing())
        d->stages.post();
    accept();
}

void StageChooser::btnCikisClick()
{
    reject();
}

// Enter on the grid toggles the current row and stops here, because QDialog would otherwise press
// its default button if it has one. Other keys, and Enter in an edit, keep the dialog's normal
// handling.
void StageChooser::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && sg1->hasFocus()) {
        toggle(sg1->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vexa::framework
