#pragma once

#include "core/rights/rights.h"
#include "framework/forms/windowhost.h"
#include "treasury/cheques/portfoliokinds.h"

#include <QString>

class QAction;
class QToolBar;
class QWidget;

namespace vexa::platform {
class MemoryDataset;
}
namespace vexa::framework {
class GridLevel;
}

namespace vexa::treasury {

/// A portfolio window's title and the list design of its rows.
struct PortfolioWindowTexts
{
    const char16_t *title;
    const char16_t *layout;
};

/// A window's texts over the cheques and over the notes.
struct PortfolioWindowFamilies
{
    PortfolioWindowTexts cheques;
    PortfolioWindowTexts notes;

    QString title(PortfolioFamily family) const { return QString::fromUtf16(of(family).title); }
    QString layout(PortfolioFamily family) const { return QString::fromUtf16(of(family).layout); }

private:
    const PortfolioWindowTexts &of(PortfolioFamily family) const
    {
        return family == PortfolioFamily::Cheque ? cheques : notes;
    }
};

/// The menu right of the portfolio's item windows: "M_CEK_KART", "M_SEN_KART".
QString portfolioCardRight(PortfolioFamily family);

/// The "Çıkış" button of a portfolio window's toolbar: Esc, within the
/// window only (several may stand as tabs of one main window), closes it.
QAction *addPortfolioExitButton(QToolBar *bar, const core::Session &session, QWidget *window);

/// `level` over `rows` as the list design `layout` lays it out, every
/// column read-only, the rows' formats the session's.
void layOutReadOnlyRows(core::Session &session, platform::MemoryDataset &rows, framework::GridLevel &level,
                        const QString &layout);

/// Opens the window `make()` builds as a child window and reads it
/// (MasterShow); `fromMenu` after the menu right of the family (refused:
/// nullptr, no window made).
template <class Make>
auto openPortfolioWindow(core::Session &session, PortfolioFamily family, bool fromMenu, const Make &make)
    -> decltype(make())
{
    if (fromMenu && !core::MenuYetkisi(session, portfolioCardRight(family), core::Notify::Show))
        return nullptr;
    auto *window = make();
    framework::openChildWindow(window);
    window->MasterShow();
    return window;
}

} // namespace vexa::treasury
