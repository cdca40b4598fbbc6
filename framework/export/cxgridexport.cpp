/*
 * Writes the rows a grid shows to a workbook or to a comma separated text. writeShownRows alone
 * decides which rows there are and in what order, and hands them cell by cell to a RowSink;
 * XlsxSink and TextSink decide how a cell looks in their format. The sink keeps the current row
 * itself and moves on at endRow, so the cells of a row have to be given before that call. Both
 * exports build a fixed name from the user code, write into GenelYol and open the result only
 * after it was written.
 */
#include "framework/export/cxgridexport.h"

#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/export/excelformats.h"
#include "framework/export/waitcursor.h"
#include "framework/export/workbookexport.h"
#include "framework/export/xlsxbook.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/fieldvalue.h"
#include "platform/usererror.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <QTextDocumentFragment>
#include <functional>
#include <vector>

namespace vexa::framework {

using platform::Field;
using platform::FieldType;

namespace {

/// Where the rows a grid shows are written, a row at a time. `column` is
/// the column in the file (visible columns only), `gridColumn` the level's.
class RowSink
{
public:
    virtual ~RowSink() = default;
    virtual void text(int column, const QString &text) = 0;
    virtual void record(int column, int gridColumn, int recNo) = 0;
    virtual void summary(int column, int gridColumn, const QVariant &value) = 0;
    // Ends the row even if some cells were left out: a sink may skip a null value or a column
    // without a field, and only this call moves to the next row.
    virtual void endRow() = 0;
};

/// The level's rows as the grid shows them: captions, each group's header
/// row, records and footer row, then the footer row.
void writeShownRows(const GridLevel &level, RowSink &sink)
{
    // Maps file columns to grid columns. With grid columns 0, 1 and 2 and column 1 hidden it holds
    // 0 and 2, so grid column 2 lands in file column 1 and the file has no gap.
    std::vector<int> columns;
    for (int c = 0; c < level.columnCount(); ++c) {
        if (level.column(c).visible)
            columns.push_back(c);
    }
    // The member pointer picks which summary kind of a column applies, so the same code writes
    // group footers and the level's footer.
    const auto summaries = [&](const std::vector<int> &records, SummaryKind GridColumn::*kind) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            sink.summary(int(i), c, level.summary(c, records, level.column(c).*kind));
        }
        sink.endRow();
    };

    for (std::size_t i = 0; i < columns.size(); ++i)
        sink.text(int(i), level.captionOf(columns[i]));
    sink.endRow();
    const bool grouped = level.groupColumn() >= 0;
    const bool groupFooters = grouped && level.hasGroupFooter();
    // A std::function, because the lambda calls itself for subgroups. Without grouping the records
    // still arrive through level.groups(), just without a header row.
    const std::function<void(const GridLevel::Group &)> write = [&](const GridLevel::Group &group) {
        if (grouped) {
            sink.text(0, level.captionOf(group.column) + QStringLiteral(": ") + group.text);
            sink.endRow();
        }
        for (const GridLevel::Group &sub : group.subgroups)
            write(sub);
        // Only the innermost groups write their records; an outer group holds records for its
        // footer, and writing them too would repeat them. With group footers, an outer group with
        // subgroups of 3 and 2 records gives 1 + 5 + 4 + 1 = 11 rows.
        if (group.subgroups.empty()) {
            for (int recNo : group.records) {
                for (std::size_t i = 0; i < columns.size(); ++i)
                    sink.record(int(i), columns[i], recNo);
                sink.endRow();
            }
        }
        if (groupFooters)
            summaries(group.records, &GridColumn::groupFooter);
    };
    for (const GridLevel::Group &group : level.groups())
        write(group);
    // Computed over all the level's records, not from the group footers, so it also suits
    // summaries that cannot be added up.
    if (level.hasFooter())
        summaries(level.records(), &GridColumn::footer);
}

// Rich text is held as HTML, whose tags would otherwise end up in the cell.
QString plainText(const GridLevel &level, int column, const QString &text)
{
    return level.column(column).kind == ColumnKind::RichText ? QTextDocumentFragment::fromHtml(text).toPlainText()
                                                             : text;
}

// Writes typed cells. The styles are prepared once in the constructor, so that a cell only looks
// its style up; style 0 stands for no format of its own.
class XlsxSink final : public RowSink
{
public:
    XlsxSink(XlsxBook &book, const GridLevel &level)
        : m_book(book)
        , m_level(level)
        , m_numberStyles(std::size_t(level.columnCount()), 0)
        , m_dateStyle(book.numberStyle(QStringLiteral("dd.mm.yyyy")))
        , m_dateTimeStyle(book.numberStyle(QStringLiteral("dd.mm.yyyy hh:mm:ss")))
    {
        int shown = 0;
        for (int c = 0; c < level.columnCount(); ++c) {
            const GridColumn &column = level.column(c);
            if (!column.visible)
                continue;
            if (column.width > 0)
                m_book.setColumnWidth(shown, column.width);
            // Counted before the field is tested, because a visible column without a field or
            // format still takes a column in the file. Widths go by this number, m_numberStyles by
            // the grid column.
            ++shown;
            const Field *field = level.fieldOf(c);
            if (!field || field->displayFormat().isEmpty())
                continue;
            if (field->type() == FieldType::DateTime)
                m_numberStyles[std::size_t(c)] = m_book.numberStyle(excelDateFormat(field->displayFormat()));
            else
                m_numberStyles[std::size_t(c)] = styleOf(field->displayFormat());
        }
    }

    void text(int column, const QString &text) override { m_book.writeText(m_row, column, text); }

    void record(int column, int gridColumn, int recNo) override
    {
        const Field *field = m_level.fieldOf(gridColumn);
        if (!field)
            return;
        const QVariant value = m_level.dataset().valueAt(recNo, field->index());
        if (value.isNull())
            return;
        const XlsxBook::Style style = m_numberStyles[std::size_t(gridColumn)];
        switch (field->type()) {
        case FieldType::Text:
        case FieldType::Memo:
            m_book.writeText(m_row, column, plainText(m_level, gridColumn, value.toString()));
            break;
        case FieldType::Float:
        case FieldType::Integer:
            m_book.writeNumber(m_row, column, value.toDouble(), style);
            break;
        case FieldType::DateTime: {
            const QDateTime time = value.toDateTime();
            // Without a format of the column's own, the value decides: midnight shows the date
            // alone, 14:30 shows date and time. A time of exactly 00:00:00 is therefore not shown.
            const XlsxBook::Style plain = time.time() == QTime(0, 0) ? m_dateStyle : m_dateTimeStyle;
            m_book.writeDateTime(m_row, column, time, style ? style : plain);
            break;
        }
        case FieldType::Boolean:
            m_book.writeBoolean(m_row, column, value.toBool());
            break;
        // Binary content has no cell form, so the cell stays empty.
        case FieldType::Blob:
            break;
        }
    }

    void summary(int column, int gridColumn, const QVariant &value) override
    {
        if (value.isNull())
            return;
        // As GridLevel::summaryText: the summary's format, else the field's
        // for a fractional value.
        XlsxBook::Style style = 0;
        // The variant's type decides, not its fraction: a sum of 12.0 held as a double takes the
        // field's format, a count held as an integer does not.
        if (const QString &format = m_level.column(gridColumn).summaryFormat; !format.isEmpty())
            style = styleOf(format);
        else if (value.typeId() == QMetaType::Double)
            style = m_numberStyles[std::size_t(gridColumn)];
        m_book.writeNumber(m_row, column, value.toDouble(), style);
    }

    void endRow() override { ++m_row; }

private:
    XlsxBook::Style styleOf(const QString &pattern)
    {
        // A pattern without digit places gives an empty format, which becomes style 0.
        const QString format = excelNumberFormat(pattern);
        return format.isEmpty() ? 0 : m_book.numberStyle(format);
    }

    XlsxBook &m_book;
    const GridLevel &m_level;
    std::vector<XlsxBook::Style> m_numberStyles;
    XlsxBook::Style m_dateStyle;
    XlsxBook::Style m_dateTimeStyle;
    int m_row = 0;
};

// Collects one row in m_fields and appends it to m_text at endRow; the whole text stays in memory
// until the caller takes result().
class TextSink final : public RowSink
{
public:
    explicit TextSink(const GridLevel &level)
        : m_level(level)
    {
    }

    void text(int column, const QString &text) override { put(column, text); }

    void record(int column, int gridColumn, int recNo) override
    {
        const Field *field = m_level.fieldOf(gridColumn);
        if (!field)
            return;
        // The grid draws a check box for a boolean, which has no display text.
        if (field->type() == FieldType::Boolean)
            put(column, platform::fieldvalue::text(m_level.dataset().valueAt(recNo, field->index()), field->type()));
        else
            put(column, plainText(m_level, gridColumn, m_level.displayText(gridColumn, recNo)));
    }

    void summary(int column, int gridColumn, const QVariant &value) override
    {
        put(column, m_level.summaryText(gridColumn, value));
    }

    void endRow() override
    {
        m_text += m_fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        m_fields.clear();
    }

    const QString &result() const { return m_text; }

private:
    void put(int column, QString text)
    {
        // Fills skipped columns with empty fields, so that values in columns 0 and 2 give a,,c and
        // the later one keeps its place.
        while (m_fields.size() <= column)
            m_fields.append(QString());
        // A display text with a decimal comma is quoted too: 12,50 becomes "12,50" and stays one
        // field. A text such as 5" pipe becomes "5"" pipe".
        if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
            || text.contains(QLatin1Char('\r')))
            text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        m_fields[column] = text;
    }

    const GridLevel &m_level;
    QStringList m_fields;
    QString m_text;
};

} // namespace

void ExportCxGridToXls(const core::Session &session, const GridLevel &grid)
{
    const QString name = session.KullaniciKodu + QStringLiteral("Sheet1.xlsx");
    const QString path = QDir(session.GenelYol).filePath(name);
    const bool written = writeWorkbook(path, [&](XlsxBook &book) {
        XlsxSink sink(book, grid);
        writeShownRows(grid, sink);
    });
    // Nothing is opened when the workbook was not written, as the file there could be that of an
    // earlier export.
    if (written)
        DosyaAc(session.GenelYol, name);
}

void ExportCxGridToText(const core::Session &session, const GridLevel &grid)
{
    const QString name = session.KullaniciKodu + QStringLiteral("Text.txt");
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // export leaves the previous file as it was.
    QSaveFile file(QDir(session.GenelYol).filePath(name));
    {
        // The block ends the wait cursor before the file is opened, also when the export throws.
        const WaitCursor wait;
        TextSink sink(grid);
        writeShownRows(grid, sink);
        // The rows are complete before the file is opened, and the tests stop at the first failing
        // step, so errorString() tells of that step.
        if (!file.open(QIODevice::WriteOnly) || file.write(sink.result().toUtf8()) < 0 || !file.commit())
            throw platform::UserError(QStringLiteral("%1 yazılamadı: %2").arg(file.fileName(), file.errorString()));
    }
    DosyaAc(session.GenelYol, name);
}

} // namespace vexa::framework
