#pragma once

#include "documents/copier/rowrecipe.h"
#include "platform/usererror.h"

#include <QDateTime>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// What one copy works with: the source key, the working date and, once the
/// header is written, its new key.
struct CopyContext
{
    core::Session &session;
    double sourceKey = 0;
    double newKey = 0;
    QDateTime workingDate;

    /// One column of the row of `table` whose `keyColumn` is the source key, as text.
    QString sourceText(const QString &table, const QString &keyColumn, const QString &column) const;
};

/// A copy the source's state refuses; its text is shown in place of the
/// copier's own failure message.
class CopyRefused : public platform::UserError
{
public:
    using platform::UserError::UserError;
};

/// The recipe of one kind: the header row, the query that gives the line
/// keys (":KEY" the source key, in key order; empty for none), each line's
/// row and what follows the lines.
struct CopyKind
{
    std::function<RowRecipe(CopyContext &)> header;
    QString lineKeys;
    std::function<RowRecipe(CopyContext &, double lineKey)> line;
    std::function<void(CopyContext &)> after;
};

/// The recipe of `kind`; nullptr for a number no caller uses.
const CopyKind *copyKind(int kind);
/// The numbers that have a recipe, in order.
QList<int> copyKindNumbers();

} // namespace vexa::documents
