#pragma once

#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class RecordEditor;
}

namespace vexa::invoicing {

class StockDocument;

/// A slip saved without a window, as the slip form's base saves it: the
/// record editor on the header (STKFIS by FISNO), the slip's checks before
/// the transaction, the document number tested first inside it, the lines
/// through the slip's line table, then what the save writes from them,
/// and the header last. For what fills and saves a slip without its form.
class SlipEditor
{
public:
    SlipEditor(core::Session &session, StockDocument &document);
    ~SlipEditor();
    SlipEditor(const SlipEditor &) = delete;
    SlipEditor &operator=(const SlipEditor &) = delete;

    framework::RecordEditor &editor() const;
    /// The save of the header being edited; `openerCheck` runs after the
    /// slip's own checks, as an opener's check of the form's save does.
    /// Refusals and failures are told as the form tells them and end in
    /// platform::Abort.
    void save(const std::function<void()> &openerCheck = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::invoicing
