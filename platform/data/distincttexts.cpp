/*
 * Collects a column's distinct texts in one pass over the records, with a set for the lookup and a
 * list for the order.
 */
#include "platform/data/distincttexts.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QSet>

namespace vexa::platform {

QVariantList distinctTexts(const Dataset &dataset, const QString &field)
{
    QVariantList texts;
    if (!dataset.isActive())
        return texts;
    const int column = dataset.fieldByName(field).index();
    QSet<QString> seen;
    for (int recNo = 1; recNo <= dataset.recordCount(); ++recNo) {
        // Trimming comes before both tests, so "A1" and "A1 " count as one text.
        const QString text = dataset.valueTextAt(recNo, column).trimmed();
        if (!text.isEmpty() && !seen.contains(text)) {
            seen.insert(text);
            texts << text;
        }
    }
    return texts;
}

} // namespace vexa::platform
