#pragma once

#include "framework/report/reportpreview.h"
#include "platform/report/pagemodel.h"
#include "tests/support/toplevelwindows.h"

#include <QStringList>

namespace vexa::testing {

/// The texts of every page, in order.
inline QStringList pageTexts(const platform::report::PageModel &pages)
{
    QStringList all;
    for (const platform::report::Page &page : pages.pages)
        for (const platform::report::PlacedText &text : page.texts)
            all << text.text();
    return all;
}

/// The preview the last step opened, closed; its pages (none when no
/// preview shows).
inline platform::report::PageModel takePreview()
{
    const QPointer<framework::ReportPreview> found = shownWindow<framework::ReportPreview>();
    if (!found)
        return {};
    platform::report::PageModel pages = found->pages();
    found->close();
    QApplication::processEvents();
    return pages;
}

} // namespace vexa::testing
