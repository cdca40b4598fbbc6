/*
 * Reads label designs from STOKBARDZ and translates a record into what printing needs: the path of
 * its layout file and its sheet settings. The last two functions work on a record already read and
 * do not touch the database.
 */
#include "stock/barcodes/labeldesign.h"

#include "platform/db/query.h"
#include "printing/labels/labelsettings.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vexa::stock {

std::optional<StokbardzRow> readLabelDesign(platform::Database &db, const QString &fileName)
{
    // The column list and fromQuery both come from StokbardzRow, so the selected columns and the
    // reading of them stay in step.
    platform::Query q(db, u"SELECT "_s + StokbardzRow::columnList() + u" FROM STOKBARDZ WHERE DOSYAADI = :DOSYAADI"_s);
    q.bind(u"DOSYAADI"_s, fileName.trimmed()).exec();
    if (!q.next())
        return std::nullopt;
    return StokbardzRow::fromQuery(q);
}

QString firstLabelDesign(platform::Database &db)
{
    platform::Query q(db, u"SELECT DOSYAADI FROM STOKBARDZ ORDER BY DOSYAADI LIMIT 1"_s);
    q.exec();
    return q.next() ? q.value(0).toString() : QString();
}

QString labelDesignPath(const StokbardzRow &design)
{
    const QString name = design.DOSYAADI.trimmed();
    // Without this test an empty name would give the path of the folder itself instead of an empty
    // text.
    return name.isEmpty() ? QString() : QDir(design.DOSYAPATH.trimmed()).filePath(name);
}

printing::LabelSettings labelDesignSettings(const StokbardzRow &design)
{
    using printing::LabelSettings;
    LabelSettings settings;
    // Pairs each settings line with its column; a further numeric setting needs only another pair
    // here.
    const std::pair<LabelSettings::Line, double> numbers[] = {
        {LabelSettings::PageWidth, design.PEN},         {LabelSettings::PageHeight, design.PBOY},
        {LabelSettings::TopMargin, design.PUST},        {LabelSettings::BottomMargin, design.PALT},
        {LabelSettings::LeftMargin, design.PSOL},       {LabelSettings::RightMargin, design.PSAG},
        {LabelSettings::Across, design.PSUTUN},         {LabelSettings::ColumnGap, design.PSUTUNBOS},
        {LabelSettings::LabelWidth, design.ETIKETEN},   {LabelSettings::LabelHeight, design.ETIKETBOY},
        {LabelSettings::RowGap, design.SATIRBOS}};
    // Settings are texts: 52.5 becomes "52.5" and 210 becomes "210", with a point whatever the
    // locale and no trailing zeros.
    for (const auto &[line, value] : numbers)
        settings[line] = QString::number(value, 'g', 15);
    settings[LabelSettings::BarType] = design.PBARTIPI.trimmed();
    return settings;
}

} // namespace vexa::stock
