#pragma once

#include "printing/engine/designcontext.h"
#include "printing/engine/designvalue.h"

#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Field;
}

namespace vexa::printing {

/// One evaluation of a design item, as a word of the design language reads
/// it: the session, the context the item is printed in and the item, with
/// the datasets and fields it reads. A missing dataset, field or argument
/// throws a UserError naming the item, which stops the print.
struct DesignEvaluation
{
    core::Session &session;
    const DesignContext &context;
    const QString &item;

    platform::Dataset &rowSet() const { return *context.row; }
    platform::Dataset &lineSet() const;
    platform::Dataset &masterSet() const;
    platform::Field &field(platform::Dataset &set, const QString &name) const;
    double number(platform::Dataset &set, const QString &name) const;
    /// A number as the design prints it, in the row's decimals (designNumber).
    DesignValue amount(double value) const;
    /// The text functions read the line's field in line rows, the row's elsewhere.
    platform::Dataset &textSet() const;
    /// The argument at `index` of a function's arguments.
    const QString &argument(const QStringList &args, int index) const;
};

} // namespace vexa::printing
