/*
 * Turns field changes of a document's header into retotals. The watched fields are looked up once,
 * at subscription; each change is then tested against them and against the state of both datasets
 * at that moment.
 */
#include "invoicing/totals/headerretotal.h"

#include "invoicing/totals/datasettotals.h"
#include "platform/abort.h"
#include "platform/data/datasetchange.h"
#include "platform/data/field.h"

#include <QScopeGuard>
#include <QSet>
#include <memory>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

// `header`, `lines` and `noChange` are held by reference, so all three must outlive the
// subscription.
platform::Dataset::Subscription retotalOnHeaderChange(platform::Dataset &header, const platform::Dataset &lines,
                                                      const bool &noChange, std::function<void()> retotal)
{
    QSet<int> inputs;
    // A name this header has no field for is skipped.
    for (const QString &name : totalsHeaderInputs() + QStringList{u"FKDV"_s})
        if (const platform::Field *field = header.findField(name))
            inputs.insert(field->index());
    // Shared, since the handler's own captures are const and its copies must see one flag.
    auto running = std::make_shared<bool>(false);
    const auto hasLines = [&lines] {
        if (!lines.isActive())
            return false;
        // One untouched new line gives 1 > 1, no lines; beside a stored line, 2 > 1 counts.
        const bool untouched = lines.state() == platform::Dataset::State::Insert && !lines.isModified();
        return lines.recordCount() > (untouched ? 1 : 0);
    };
    return header.subscribe([&header, &noChange, inputs, running, hasLines, retotal = std::move(retotal)](
                                const platform::DatasetChange &change) {
        if (change.kind != platform::DatasetChange::Kind::FieldChanged || !change.field
            || !inputs.contains(change.field->index()) || noChange || *running || !header.isEditing() || !hasLines())
            return;
        // The totals write some of their inputs back (GENTOPC, FKDV).
        *running = true;
        // Clears the flag on an exception too; otherwise later changes would be ignored.
        const auto done = qScopeGuard([&running] { *running = false; });
        try {
            retotal();
        } catch (const platform::Abort &) {
        }
    });
}

} // namespace vexa::invoicing
