/*
 * Exports all records of a grid's dataset, without groups or summaries, to a workbook the user
 * names. ExportGridToExcel asks its questions first and then lets writeWorkbook call writeSheet,
 * which puts the captions in sheet row 0 and record n in row n. HeldDataset keeps the controls
 * still meanwhile and restores the cursor. The user is told and the file opened only after a
 * successful write.
 */
#include "framework/export/gridexcelexport.h"

#include "core/messages/messageservice.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/export/excelformats.h"
#include "framework/export/exportprogress.h"
#include "framework/export/workbookexport.h"
#include "framework/export/xlsxbook.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/fieldvalue.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace vexa::framework {

using platform::Dataset;
using platform::Field;

namespace {

// Sheet row 1 holds the titles.
constexpr int MaxRecords = XlsxBook::MaxRow;

// "Report.XLSX" stays as it is, while "report.xls" becomes "report.xls.xlsx".
QString withXlsxSuffix(const QString &name)
{
    return name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? name : name + QLatin1String(".xlsx");
}

/// Holds a dataset's controls back and brings its cursor back to where it
/// was, also when the export fails.
class HeldDataset
{
public:
    explicit HeldDataset(Dataset &dataset)
        : m_dataset(dataset)
    {
        m_dataset.disableControls();
        m_mark = m_dataset.bookmark();
    }
    ~HeldDataset()
    {
        // A post refused while leaving the record keeps it editing; moving
        // back would try the post again.
        if (!m_dataset.isEditing())
            m_dataset.gotoBookmark(m_mark);
        // Last, so that the controls come back only after the cursor has returned and do not show
        // the move.
        m_dataset.enableControls();
    }
    HeldDataset(const HeldDataset &) = delete;
    HeldDataset &operator=(const HeldDataset &) = delete;

private:
    Dataset &m_dataset;
    platform::Bookmark m_mark;
};

// A column without a field counts as no number and so gets the text format.
bool isNumber(const Field *field)
{
    return field && (field->type() == platform::FieldType::Float || field->type() == platform::FieldType::Integer);
}

void writeSheet(XlsxBook &book, const GridLevel &grid)
{
    // "@" is Excel's text format; it keeps a code such as 007 from being read as a number.
    const XlsxBook::Style text = book.numberStyle(QStringLiteral("@"));
    // Both vectors are indexed by sheet column, so each visible column must add exactly one entry
    // to each.
    std::vector<const Field *> fields;
    // A number column's cells carry the field's display format, others the text format.
    std::vector<XlsxBook::Style> styles;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (!grid.column(c).visible)
            continue;
        book.writeText(0, int(fields.size()), grid.captionOf(c));
        const Field *field = grid.fieldOf(c);
        fields.push_back(field);
        const QString format = isNumber(field) ? excelNumberFormat(field->displayFormat()) : QString();
        styles.push_back(!isNumber(field) ? text : format.isEmpty() ? 0 : book.numberStyle(format));
    }

    Dataset &dataset = grid.dataset();
    HeldDataset held(dataset);
    dataset.first();
    // Counted after first(), since leaving a record under edit posts it.
    const int records = dataset.recordCount();
    const std::unique_ptr<ExportProgress> progress = ShowExportProgress(std::min(records, MaxRecords + 1));
    // If the user agreed to go on with too many records, those past the limit are left out.
    const int rows = std::min(records, MaxRecords);
    for (int recNo = 1; recNo <= rows; ++recNo) {
        for (int c = 0; c < int(fields.size()); ++c) {
            const Field *field = fields[std::size_t(c)];
            const XlsxBook::Style style = styles[std::size_t(c)];
            // A column without a field yields a null value and ends at writeBlank, so the last
            // branch can use field->type().
            const QVariant value = field ? dataset.valueAt(recNo, field->index()) : QVariant();
            if (value.isNull())
                book.writeBlank(recNo, c, style);
            else if (isNumber(field))
                book.writeNumber(recNo, c, value.toDouble(), style);
            else
                book.writeText(recNo, c, platform::fieldvalue::text(value, field->type()), style);
        }
        progress->setValue(recNo);
    }
}

} // namespace

void ExportGridToExcel(const GridLevel &grid, const QString &caption)
{
    const Dataset &dataset = grid.dataset();
    if (!dataset.isActive())
        return;
    if (dataset.recordCount() > MaxRecords
        && core::MesajGoster(QStringLiteral("1048576 dan fazla kayit olamaz"), QStringLiteral("??"),
                             core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        return;
    const QString chosen = dialogService().saveFileName(FileRequest{caption, QString(), QStringLiteral("Excel (*.xlsx)")});
    if (chosen.isEmpty())
        return;
    // The suffix is added before the test for an existing file, so the question concerns the file
    // that will really be replaced.
    const QFileInfo file(withXlsxSuffix(chosen));
    if (file.exists()
        && core::MesajGoster(QStringLiteral("Dosya silinsin mi?"), QStringLiteral("sil"), core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        return;

    if (!writeWorkbook(file.filePath(), [&](XlsxBook &book) { writeSheet(book, grid); }))
        return;
    core::UyariGoster(ExcelExportDone + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(file.absoluteFilePath()));
    DosyaAc(file.absolutePath(), file.fileName());
}

} // namespace vexa::framework
