#pragma once

#include "framework/lists/nameddataset.h"

#include <QList>
#include <QString>

namespace vexa::platform {
class Dataset;
}

namespace vexa::printing {

using framework::NamedDataset;

/// The datasets a document is printed from: its lines and header, the
/// sender's datasets by name, and the engine's own ("servis", "kartAdr")
/// after them.
struct DocumentData
{
    QString code;
    platform::Dataset *detail = nullptr;
    platform::Dataset *master = nullptr;
    QList<NamedDataset> sender;
    QList<NamedDataset> own;
};

} // namespace vexa::printing
