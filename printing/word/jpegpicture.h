#pragma once

#include "printing/word/worddocument.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vexa::printing {

/// The JPEG `data` read from `path` as a picture: its size from its frame
/// header and its resolution from its JFIF header (96 dots per inch
/// without one). None when the data is no JPEG or has no size.
std::optional<WordPicture> jpegPicture(const QString &path, const QByteArray &data);

} // namespace vexa::printing
