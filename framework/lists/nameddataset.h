#pragma once

#include <QString>

namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// A dataset of a document form under the name a form design's DOSYA gives
/// it (the table the design's field reads).
struct NamedDataset
{
    QString name;
    platform::Dataset *dataset = nullptr;
};

} // namespace vexa::framework
