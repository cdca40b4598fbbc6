/*
 * Converts the printer's one-based page range to zero-based page indexes and has the paper form of
 * the pages rendered.
 */
#include "framework/report/reportprinting.h"

#include "platform/report/pagemodel.h"
#include "platform/report/pagerenderer.h"

#include <QPrinter>

namespace vexa::framework {

void printReport(const platform::report::PageModel &pages, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setDocName(pages.name);
    int first = 0;
    int last = -1;
    // Pages 2 to 4 become first 1 and last 3; a last of -1 sets no end.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
    }
    platform::report::renderPages(platform::report::paperPages(pages), printer, first, last);
}

} // namespace vexa::framework
