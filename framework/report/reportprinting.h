#pragma once

class QPrinter;

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::framework {

/// Prints laid-out pages on `printer`: the whole paper (no printer margins
/// added to the report's own), in the report's paper size and orientation,
/// the pages of the printer's page range (all without one), without the
/// texts meant for the screen only (paperPages). Throws
/// platform::UserError when the printer cannot be opened.
void printReport(const platform::report::PageModel &pages, QPrinter &printer);

} // namespace vexa::framework
