#pragma once

#include "stock/rows/stokbardz.h"

#include <QString>

#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::printing {
struct LabelSettings;
}

namespace vexa::stock {

/// A new label design's layout file and bar type.
inline const QString DefaultLabelDesignFile = QStringLiteral("stok_barkod.vfl");
inline const QString DefaultLabelDesignBarType = QStringLiteral("bcCodeEAN13");

/// The design record of a layout file name (STOKBARDZ.DOSYAADI); none for a
/// name no record has.
std::optional<StokbardzRow> readLabelDesign(platform::Database &db, const QString &fileName);

/// The file name of the first design record in name order, empty without
/// any.
QString firstLabelDesign(platform::Database &db);

/// The design's layout file: its name (DOSYAADI) in its folder
/// (DOSYAPATH), both trimmed; empty without a name.
QString labelDesignPath(const StokbardzRow &design);

/// The design's sheet as the label engine reads it: the lengths and counts
/// of the record (a column left empty reads 0) and its bar type.
printing::LabelSettings labelDesignSettings(const StokbardzRow &design);

} // namespace vexa::stock
