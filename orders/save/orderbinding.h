#pragma once

#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class RecordEditor;
}

namespace vexa::orders {

class OrderDocument;
class OrderSave;

/// The one binding of an order's save and deletion to the record editor of
/// its header, for the order form and for what saves an order without its
/// window (OrderEditor):
///
/// - bind(): the number test and the delivery lock first inside the save's
///   transaction, the delivery lock and the delivered lines' test first
///   inside the delete's (guardOrderDeletion), and the deletion's
///   companions (removeOrderRows) before the editor's own removal (the
///   lines), which must already be bound.
/// - checkSave(), linesWritten(), saved(): the save's places (OrderSave).
/// - checkDeletion(): the deletion's checks under the order's lock, taken
///   unless the header is being edited and released on a refusal when
///   taken here.
/// - editStarted(): a stored order put into edit is no longer new.
class OrderBinding
{
public:
    OrderBinding(core::Session &session, OrderDocument &document);
    ~OrderBinding();
    OrderBinding(const OrderBinding &) = delete;
    OrderBinding &operator=(const OrderBinding &) = delete;

    OrderSave &orderSave() const;

    void bind(framework::RecordEditor &editor);
    void checkSave();
    void linesWritten();
    void saved();
    /// Ends in platform::Abort when the lock or a check refuses.
    void checkDeletion();
    void editStarted();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders
