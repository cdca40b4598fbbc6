#pragma once

#include <QWidget>
#include <memory>

class QTableView;

namespace vexa::framework {

class GridLevel;

/// The grid of the lists: a table view per level (a detail level beneath its
/// master, showing the master's current record's details), captions and
/// widths from the level's columns, a band header when the level has bands,
/// a footer with the columns' summaries, group header and group footer rows
/// when the level is grouped, and rich-text columns drawn as HTML. Each view
/// follows its dataset's cursor and moves it, takes the level's colours and
/// column title fonts, and lets the user edit, add and delete records as the
/// level's options allow. The levels must outlive the grid.
class DataGrid : public QWidget
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    /// Shows a level tree (nullptr shows nothing).
    void setLevel(GridLevel *top);
    GridLevel *level() const;
    /// Takes up changed columns, bands, grouping, colours or options of the levels.
    void rebuild();

    /// The view showing a level, or nullptr.
    QTableView *view(const GridLevel &level) const;
    /// What a level's footer shows under a column (empty without a summary).
    QString footerText(const GridLevel &level, int column) const;
    bool isFooterVisible(const GridLevel &level) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
