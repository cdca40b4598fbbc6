#pragma once

#include "framework/boards/boardwindow.h"
#include "framework/forms/liststatement.h"
#include "quotations/form/tfteklif.h"

#include <functional>

namespace vexa::quotations {

struct BoardQuotation;

/// What the two quotation boards share on the board frame: a panel
/// reloaded on its statement with its cursor kept on the quotation it
/// stood on, the quotation window opened on a row or for a new quotation
/// with the board as its sender (which calls the board back when it
/// closes), and a panel's current quotation.
class QuotationBoardWindow : public framework::BoardWindow, public QuotationBoard
{
public:
    ~QuotationBoardWindow() override;

    /// The current row's quotation of a panel (none: key 0).
    BoardQuotation currentQuotation(framework::TVexaEkip5 &panel) const;
    /// The first column panel (host order) for which `matches` holds.
    framework::TVexaEkip5 *firstPanel(const std::function<bool(framework::TVexaEkip5 &)> &matches) const;

protected:
    using BoardWindow::BoardWindow;

    /// Reloads `panel` on `statement` under the busy flag; `opened` runs
    /// once its rows are read, before its cursor goes back to the quotation
    /// it stood on (the first row when that one is gone).
    void reloadPanel(framework::TVexaEkip5 &panel, const framework::SqlStatement &statement,
                     const std::function<void()> &opened = {});
    /// The panel's current quotation in the quotation window, of its kind.
    void openRecord(framework::TVexaEkip5 &panel) override;
    /// A new sales quotation, on page `page`.
    void newQuotation(const QString &page);
};

} // namespace vexa::quotations
