#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::platform {

class Dataset;

/// The texts of field `field` over every record of `dataset` (the edit
/// buffer's for the record being edited), trimmed, each once in the order of
/// the records, blanks left out: the codes a document's lines name, to bind
/// in one IN list. None for an inactive dataset.
QVariantList distinctTexts(const Dataset &dataset, const QString &field);

} // namespace vexa::platform
