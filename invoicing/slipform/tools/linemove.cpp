#include "invoicing/slipform/tools/linemove.h"

#include "invoicing/documents/nochangescope.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QList>
#include <QVariant>

namespace vexa::invoicing {

namespace {

/// Writes `values` into the record `recNo`, every writable field but the
/// order, so the record takes the place of the one the values came from.
void rewrite(platform::Dataset &lines, int recNo, const QVariantList &values, int order)
{
    lines.setRecNo(recNo);
    lines.edit();
    for (int f = 0; f < lines.fieldCount(); ++f) {
        platform::Field &field = lines.field(f);
        if (f != order && !field.isReadOnly())
            field.setValue(values.at(f));
    }
    lines.post();
}

} // namespace

bool KayitTasi(platform::Dataset &lines, bool &noChange, LineMove direction)
{
    if (!lines.isActive() || lines.isEmpty())
        return false;
    if (lines.isEditing())
        lines.post();
    const int current = lines.recNo();
    const int neighbour = direction == LineMove::tyAsagi ? current + 1 : current - 1;
    if (neighbour < 1 || neighbour > lines.recordCount())
        return false;
    const NoChangeScope quiet(noChange);
    const int order = lines.fieldByName(QStringLiteral("SIRANO")).index();
    // The two lines trade their SIRANO; kept in that order, each takes the
    // other's place while the places keep their SIRANO.
    QVariantList moved, other;
    for (int f = 0; f < lines.fieldCount(); ++f) {
        moved << lines.valueAt(current, f);
        other << lines.valueAt(neighbour, f);
    }
    lines.disableControls();
    try {
        rewrite(lines, current, other, order);
        rewrite(lines, neighbour, moved, order);
    } catch (...) {
        lines.enableControls();
        throw;
    }
    lines.enableControls();
    return true;
}

} // namespace vexa::invoicing
