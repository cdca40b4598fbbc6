#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::framework {
class XlsxBook;
}

namespace vexa::printing::pivot {

class PivotModel;

/// Where the chart takes its categories from ("G.Satır/Sürtun").
enum class ChartCategories { Rows, Columns };

struct PivotChartSeries
{
    QString name;
    QList<double> values;
};

/// What the chart shows of the pivot as it is shown: one category per row
/// (or column) entry that is no total, one series per column (or row)
/// entry that is no total and data field; a series without a name is
/// "(boş değer)". An axis without fields gives its grand total.
struct PivotChartData
{
    QStringList categories;
    QList<PivotChartSeries> series;
};

PivotChartData pivotChartData(const PivotModel &model, ChartCategories categories);

/// The pivot with every group expanded as one sheet: the title in the first
/// row, the column headers (a row per column field, then the data fields'
/// captions), then a row per row entry, its labels in the first columns
/// and its summaries as numbers.
void writePivotSheet(const PivotModel &model, const QString &title, framework::XlsxBook &book);

/// The same table as XML (docs/pivot.md), written whole or not at all; a
/// file that cannot be written throws UserError.
void writePivotXml(const PivotModel &model, const QString &title, const QString &path);

/// Saves the arrangement: per field its area, place, summary, sort and
/// hidden values, in an INI file. A file that cannot be written throws
/// UserError.
void savePivotLayout(const PivotModel &model, const QString &path);
/// Reads an arrangement back onto the fields the pivot has (by field name,
/// else by column); fields of the file that the pivot lacks are ignored.
/// False, and nothing changed, for a missing or unreadable file.
bool loadPivotLayout(PivotModel &model, const QString &path);

} // namespace vexa::printing::pivot
