#pragma once

#include "framework/boards/boarddescription.h"
#include "framework/boards/boardpanelframe.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QTableView;

namespace vexa::platform {
class Database;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {

/// A grid column of a column panel: the field it shows and its title
/// caption, never shown, whose number is the column's width weight.
struct BoardGridColumn
{
    QString field;
    QString caption;
};

/// One cell of a column panel's grid as its board paints it: the record
/// (1-based) and the cell's state in; the colours out, starting from the
/// grid's own.
struct BoardCell
{
    int recNo = 0;
    /// The cell's row is the grid's selected row.
    bool selected = false;
    /// The grid has the keyboard focus.
    bool focused = false;
    /// The grid is the window's active control.
    bool gridActive = false;
    QColor background;
    QColor text;
};

/// One column of a board (a team, a stage, a status): a caption strip, a
/// district strip shown while it has a text, a grid over a read-only query
/// and a status bar of two fields, field 0 the query's record count after
/// every open. The panel knows nothing of what it lists: its board fills
/// the query, writes the properties and handles the grid's events.
///
/// `EkipCompNo` is the key of the row that defines the column; `EkipNo`, the
/// team number, follows it when `EkipIslah` (a status column's code) is
/// blank and is 0 otherwise, so a board writes `EkipIslah` first. A status
/// column has no technicians: `EkipTekn1` and `EkipTekn2` stay empty while
/// `EkipIslah` is set, and status field 1 shows "tekn1 - tekn2".
///
/// Enter in the grid is a double click; a drag of a row starts once the
/// left button has moved 5 pixels over a data row of a panel that lists
/// rows and lets them out (`EkipIsAl`). Entering the panel focuses its grid
/// and runs the after-scroll handler, as every move of the query's cursor
/// does, so that the board's detail panel follows. The grid's columns take
/// their widths from their weights whenever the panel's size changes.
class TVexaEkip5 : public BoardPanelFrame
{
public:
    using Handler = std::function<void(TVexaEkip5 &)>;
    using CellPainter = std::function<void(TVexaEkip5 &, BoardCell &)>;
    /// Whether `target` takes a row dragged from `source`.
    using DragOver = std::function<bool(TVexaEkip5 &target, TVexaEkip5 &source)>;
    using DragDrop = std::function<void(TVexaEkip5 &target, TVexaEkip5 &source)>;

    /// Colours the panel starts with, red in the lowest byte.
    static constexpr quint32 GridColour = 8404992;
    /// The drag starts after the mouse has moved this far.
    static constexpr int DragDistance = 5;

    TVexaEkip5(platform::Database &db, QWidget *parent);
    ~TVexaEkip5() override;

    platform::QueryDataset &DataSet() const;
    QTableView *EkipGrid() const;

    QString EkipSemt() const;
    void setEkipSemt(const QString &district);
    quint32 EkipRenk() const;
    void setEkipRenk(quint32 colour);
    quint32 EkipBtnRenk() const;
    void setEkipBtnRenk(quint32 colour);
    double EkipNo() const;
    double EkipCompNo() const;
    void setEkipCompNo(double key);
    QString EkipDepoKodu() const;
    void setEkipDepoKodu(const QString &value);
    QString EkipDepoYer() const;
    void setEkipDepoYer(const QString &value);
    QString EkipIslah() const;
    void setEkipIslah(const QString &code);
    QString EkipTekn1() const;
    void setEkipTekn1(const QString &person);
    QString EkipTekn2() const;
    void setEkipTekn2(const QString &person);
    bool EkipIsAl() const;
    void setEkipIsAl(bool allowed);
    bool EkipIsVer() const;
    void setEkipIsVer(bool allowed);

    const Handler &OnEkipGridDblClick() const;
    void setOnEkipGridDblClick(Handler handler);
    const DragOver &OnEkipGridDragOver() const;
    void setOnEkipGridDragOver(DragOver handler);
    const DragDrop &OnEkipGridDragDrop() const;
    void setOnEkipGridDragDrop(DragDrop handler);
    const CellPainter &OnEkipGridDrawColumnCell() const;
    void setOnEkipGridDrawColumnCell(CellPainter painter);
    /// The query's after-scroll handler (`AfterScroll`).
    void setAfterScroll(Handler handler);

    /// Replaces the grid's columns; only their fields show, in this order.
    void setGridColumns(const QList<BoardGridColumn> &columns);
    const QList<BoardGridColumn> &gridColumns() const;
    /// The column-width rule of the resize handler (boardColumnWidths): the
    /// weight of a column is its caption as a whole number, else its width.
    void applyColumnWidths();
    /// The width of a grid column (by its place among gridColumns()).
    int gridColumnWidth(int column) const;

    /// Status field 0 (the count) or 1 (the technicians).
    QString statusText(int field) const;
    /// Whether a row drag starts from a left press at `press` when the mouse
    /// has moved to `at` (viewport coordinates of the grid).
    bool dragMayStart(QPoint press, QPoint at) const;

protected:
    void panelEntered() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTechnicians();
    void startDrag();

    struct Private;
    std::unique_ptr<Private> d;
};

/// The column panel a widget stands on (the widget itself or an ancestor),
/// or nullptr.
TVexaEkip5 *columnPanelOf(QObject *object);

} // namespace vexa::framework
