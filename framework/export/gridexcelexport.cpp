#include "framework/export/gridexcelexport.h"

#include "core/messages/messageservice.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/export/exportprogress.h"
#include "framework/export/workbookexport.h"
#include "framework/export/xlsxbook.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/fieldvalue.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace vexa::framework {

using platform::Dataset;
using platform::Field;

namespace {

// Sheet row 1 holds the titles.
constexpr int MaxRecords = XlsxBook::MaxRow;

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
        m_dataset.enableControls();
    }
    HeldDataset(const HeldDataset &) = delete;
    HeldDataset &operator=(const HeldDataset &) = delete;

private:
    Dataset &m_dataset;
    platform::Bookmark m_mark;
};

void writeSheet(XlsxBook &book, const GridLevel &grid)
{
    std::vector<const Field *> fields;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (!grid.column(c).visible)
            continue;
        book.writeText(0, int(fields.size()), grid.captionOf(c));
        fields.push_back(grid.fieldOf(c));
    }

    Dataset &dataset = grid.dataset();
    HeldDataset held(dataset);
    dataset.first();
    const int records = dataset.recordCount();
    const std::unique_ptr<ExportProgress> progress = ShowExportProgress(std::min(records, MaxRecords + 1));
    const XlsxBook::Style text = book.numberStyle(QStringLiteral("@"));
    const int rows = std::min(records, MaxRecords);
    for (int recNo = 1; recNo <= rows; ++recNo) {
        for (int c = 0; c < int(fields.size()); ++c) {
            const Field *field = fields[std::size_t(c)];
            // A null is an empty text, and the workbook keeps an empty text
            // of a format as the blank cell of it.
            const QString value = field ? dataset.valueTextAt(recNo, field->index()) : QString();
            if (value.isEmpty())
                book.writeBlank(recNo, c, text);
            else
                book.writeText(recNo, c, value, text);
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
    const QFileInfo file(withXlsxSuffix(chosen));
    if (file.exists()
        && core::MesajGoster(QStringLiteral("Dosya silinsin mi?"), QStringLiteral("sil"), core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        return;

    if (!writeWorkbook(file.filePath(), [&](XlsxBook &book) { writeSheet(book, grid); }))
        return;
    core::UyariGoster(QStringLiteral("Excele aktarım işlemi tamamlanmıştır."));
    DosyaAc(file.absolutePath(), file.fileName());
}

} // namespace vexa::framework
