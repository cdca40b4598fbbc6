#pragma once

#include "framework/boards/boarddescription.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>

class QAction;
class QTableWidget;
class QToolBar;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

class TQVLDBComEdit5;

/// The stage chooser of a board: its string grid `sg1` lists every stage
/// (column 1 "Aktif", "X" for a stage whose panel the board holds; column 2
/// "Başlık", the title; column 3, hidden, the stage's number), double click
/// or Enter toggles a row that has a title, "Tümünü Seç" and "Tümünü
/// Kaldır" tick or clear all. The selected row's stage shows in the edits
/// the board describes (title, persons, the two colours as swatches); what
/// they change stays in the dialog until the board applies it after
/// "Kaydet" (`applyChanges`, one transaction). "Çıkış" and Esc close
/// without it.
class StageChooser : public QDialog
{
public:
    /// A row of the grid: the stage's number and whether it is ticked.
    struct Row
    {
        double EKIPNO = 0;
        bool ticked = false;
    };

    /// The stages of `board` with those in `shown` ticked.
    StageChooser(core::Session &session, const BoardDescription &board, const QSet<double> &shown, QWidget *parent);
    ~StageChooser() override;

    QList<Row> rows() const;
    /// Toggles the row's tick (a row without a title keeps its state).
    void toggle(int row);
    void setAllTicked(bool ticked);
    /// Moves to the grid's row (the stage table follows, then the edits and
    /// `rowSelected`).
    void selectRow(int row);
    int selectedRow() const;
    /// The stage table, its changes cached.
    platform::QueryDataset &stages() const;
    /// Writes the cached changes in one transaction.
    void applyChanges();
    /// The edit of a stage column, or nullptr.
    QWidget *editOf(const QString &column) const;
    /// A further button of the toolbar, before "Kaydet".
    QAction *addButton(const QString &caption);

    /// What a board adds after each row change (none: nothing).
    std::function<void(StageChooser &)> rowSelected;

    /// "Kaydet": the pending edit posted, closed with OK.
    void btnKaydetClick();
    void btnCikisClick();

    QToolBar *ToolBar1;
    QAction *btnTumunuSec;
    QAction *btnTumunuKaldir;
    QAction *btnKaydet;
    QAction *btnCikis;
    QTableWidget *sg1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill(const QSet<double> &shown);
    void showColours();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
