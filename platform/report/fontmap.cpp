#include "platform/report/fontmap.h"

#include <QStringList>
#include <array>

namespace vexa::platform::report {

namespace {

const QString Sans = QStringLiteral("Liberation Sans");

struct FamilyMapping
{
    const char *asked;
    const char *installed;
};

// Liberation keeps the metrics of the Windows core fonts, so a layout sized
// for them still fits; Tahoma and Verdana have no such twin and take the
// wide humanist DejaVu Sans.
constexpr std::array Mappings{
    FamilyMapping{"Arial", "Liberation Sans"},
    FamilyMapping{"Helvetica", "Liberation Sans"},
    FamilyMapping{"MS Sans Serif", "Liberation Sans"},
    FamilyMapping{"Microsoft Sans Serif", "Liberation Sans"},
    FamilyMapping{"Segoe UI", "Liberation Sans"},
    FamilyMapping{"Calibri", "Liberation Sans"},
    FamilyMapping{"Liberation Sans", "Liberation Sans"},
    FamilyMapping{"Tahoma", "DejaVu Sans"},
    FamilyMapping{"Verdana", "DejaVu Sans"},
    FamilyMapping{"DejaVu Sans", "DejaVu Sans"},
    FamilyMapping{"Times New Roman", "Liberation Serif"},
    FamilyMapping{"Times", "Liberation Serif"},
    FamilyMapping{"MS Serif", "Liberation Serif"},
    FamilyMapping{"Georgia", "Liberation Serif"},
    FamilyMapping{"Liberation Serif", "Liberation Serif"},
    FamilyMapping{"Courier New", "Liberation Mono"},
    FamilyMapping{"Courier", "Liberation Mono"},
    FamilyMapping{"Consolas", "Liberation Mono"},
    FamilyMapping{"Lucida Console", "Liberation Mono"},
    FamilyMapping{"Liberation Mono", "Liberation Mono"},
};

} // namespace

QString installedFontFamily(const QString &family)
{
    const QString asked = family.trimmed();
    for (const FamilyMapping &m : Mappings) {
        if (asked.compare(QLatin1String(m.asked), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.installed);
    }
    return Sans;
}

QFont installedFont(const QFont &font)
{
    QFont installed = font;
    installed.setFamilies(QStringList{installedFontFamily(font.family())});
    // Unhinted where the platform honours it: advances then scale with the
    // resolution, so a screen's widths stay near those laid out.
    installed.setHintingPreference(QFont::PreferNoHinting);
    installed.setKerning(true);
    return installed;
}

} // namespace vexa::platform::report
