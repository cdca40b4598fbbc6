/*
 * Leads from the label settings to finished sheets: the settings give geometry and bar type, the
 * layout file they name is found and read, and layoutLabels puts the rows on pages.
 */
#include "printing/labels/labelprint.h"

#include "framework/documents/formlayoutfiles.h"
#include "printing/labels/bartypes.h"
#include "printing/labels/labellayout.h"
#include "printing/labels/labelsettings.h"
#include "printing/labels/labelsheet.h"
#include "platform/usererror.h"

using namespace Qt::Literals::StringLiterals;

namespace vexa::printing {

QString findLabelLayout(core::Session &session, const QString &name)
{
    return framework::findFormLayout(session, name);
}

platform::report::PageModel labelPages(core::Session &session, const LabelSettings &settings, platform::Dataset &rows)
{
    const LabelGeometry geometry = LabelGeometry::fromSettings(settings);
    // Handed to layoutLabels as a set value, so it takes the place of any type the layout gives
    // its barcodes.
    const int symbology = barTypeSymbology(settings[LabelSettings::BarType].trimmed());
    const QString path = findLabelLayout(session, settings[LabelSettings::LayoutFile]);
    if (path.isEmpty())
        throw platform::UserError(u"Belirtilen dosya bulunamadı"_s);
    return layoutLabels(loadLabelLayout(path), geometry, symbology, rows);
}

} // namespace vexa::printing
