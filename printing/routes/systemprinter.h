#pragma once

#include <QPageSize>
#include <QPrinter>
#include <optional>

class QPainter;

namespace vexa::printing {

class TFormYazici;

/// What the system-printer route changes on the printer before a page: each
/// part only when the design asks for it, the orientation whenever either
/// paper setting is given.
struct PrinterSetup
{
    std::optional<QPageSize::PageSizeId> paper;
    std::optional<QPrinter::PaperSource> source;
    bool portrait = false;
};

/// "66" Letter, "33" Letter Small, other non-blank A4; "S" tractor, other
/// non-blank manual feed.
PrinterSetup printerSetup(const TFormYazici &page);

/// Draws rows 1 to the page length in the page's font, each one height of
/// "A" plus FSatirAra below the previous, the first that far below the top;
/// blank rows still advance. Everything on one sheet.
void drawPage(const TFormYazici &page, QPainter &painter);

/// Selects the printer FYaziciAdi (the default printer when none has that
/// name), applies printerSetup() and prints the page as one document.
/// Throws UserError when the printer cannot be started.
void printOnSystemPrinter(const TFormYazici &page);
/// The same on a printer the caller set up (a file printer in tests).
void printOn(const TFormYazici &page, QPrinter &printer);

} // namespace vexa::printing
