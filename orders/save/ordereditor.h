#pragma once

#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class RecordEditor;
}

namespace vexa::orders {

class OrderDocument;

/// An order saved and deleted without a window, as the order form's base
/// does it: the record editor on the header (SIPM by SIPNO), whose edit
/// takes the order's lock, and the lines through the order's line table;
/// the rest is the binding the form uses (OrderBinding). For what fills and
/// saves an order by itself, the tests and the benchmark.
class OrderEditor
{
public:
    OrderEditor(core::Session &session, OrderDocument &document);
    ~OrderEditor();
    OrderEditor(const OrderEditor &) = delete;
    OrderEditor &operator=(const OrderEditor &) = delete;

    framework::RecordEditor &editor() const;
    /// The save of the header being edited; `openerCheck` runs after the
    /// order's own checks. Refusals and failures are told and end in
    /// platform::Abort.
    void save(const std::function<void()> &openerCheck = {});
    /// Deletes the stored order being shown; false when the lock or a check
    /// refused it or the delete failed (told).
    bool remove();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders
