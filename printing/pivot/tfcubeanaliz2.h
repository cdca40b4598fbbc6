#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QChart;
class QTabWidget;
class QTableView;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::printing::pivot {

class PivotModel;
enum class ChartCategories;
enum class PivotArea;

/// The chart's kinds ("Grafik Tipi").
enum class ChartKind { Column, Bar, Pie };

/// "<title> Küp Rapor": the pivot of a caller's rows on the page "Tablo "
/// (the fields in their areas, dragged between them, a double click on a
/// field choosing its values; the table, a click on a group's label
/// expanding or collapsing it) and its chart on "Grafik"; the exports, the
/// bitmap of the chart and the layouts (docs/pivot.md).
class TfcubeAnaliz2 : public QWidget
{
public:
    TfcubeAnaliz2(core::Session &session, std::unique_ptr<PivotModel> model, const QString &title,
                  QWidget *parent = nullptr);
    ~TfcubeAnaliz2() override;

    PivotModel &model() const;
    /// A toolbar button by its object name (a LogicError when missing).
    QAbstractButton &button(const QString &name) const;
    QTabWidget &pages() const;
    QTableView &table() const;
    QChart &chart() const;
    ChartKind chartKind() const;
    ChartCategories chartCategories() const;

    /// Moves a field as a drop on an area's list does, and shows the result:
    /// before the entry at `index` of the list as shown (-1 the end).
    void moveField(int field, PivotArea area, int index);
    /// The table's label cell at (row, column) clicked: expands or
    /// collapses its group.
    void labelClicked(int row, int column);
    /// The values of a field to show, ticked in a list; the others hidden.
    void chooseValues(int field);
    /// Shows the pivot again after a change of the model; the chart follows
    /// at once on its page, else when its page shows.
    void refresh();

    void btnXlsClick();
    void btnXlsxClick();
    void btnXmlClick();
    void setChartKind(ChartKind kind);
    void setChartCategories(ChartCategories categories);
    void btnGrafikBmpClick();
    void btnRaporKaydetClick();
    void btnRaporYukleClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the pivot window over `rows` as a child window: one field per
/// entry of `names`, with the parallel captions, areas (0 column, 1 row,
/// 2 filter, 3 data) and summaries (0 sum, 1 count, 2 average); other
/// values keep the defaults. The rows are copied once; the caller's
/// dataset stays open where it was.
TfcubeAnaliz2 *cubeAnaliz2Ac(core::Session &session, const platform::Dataset &rows, const QString &title,
                             const QStringList &names, const QStringList &captions, const QList<int> &areas,
                             const QList<int> &summaries);

} // namespace vexa::printing::pivot
