#pragma once

#include "printing/designs/formdesign.h"
#include "printing/engine/documentdata.h"

#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::printing {

class TFormYazici;

/// Whether the user is asked to ready the printer before every page after
/// the first.
enum class PagePrompt { Ask, Skip };

/// Lays a document out on text pages through its form design: line rows
/// once per document line, page by page, every-page rows on each page,
/// carry-over rows on a document of several pages, closing rows below the
/// last line of the last page. Headless: each finished page goes to the
/// caller, which delivers it. The design's rows are read once, by the
/// caller. Leaves the line dataset on its first line.
class FormComposer
{
public:
    FormComposer(core::Session &session, const FormDesign &design, const DocumentData &data);
    ~FormComposer();

    int pageCount() const;
    /// Composes every page on `page` (whose length and settings the caller
    /// set) and hands each to `deliver`. Throws the page's row/column
    /// UserError or the design language's; pages delivered stay delivered.
    void compose(TFormYazici &page, PagePrompt prompt, const std::function<void(const TFormYazici &)> &deliver);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// The document codes that keep no discount tally and no running sums.
bool keepsNoTotals(const QString &code);

} // namespace vexa::printing
