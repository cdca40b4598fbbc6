#pragma once

#include "framework/lists/nameddataset.h"

#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::printing {

class Sheet;
struct FormDesign;

/// The datasets an Excel design reads: the document's lines and header and
/// the sender's datasets under the names the design's DOSYA gives them
/// (compared ignoring case).
struct ExcelData
{
    platform::Dataset *detail = nullptr;
    /// The name the lines go by ("stokharu"): the unit-price column's.
    QString detailName;
    platform::Dataset *master = nullptr;
    QList<framework::NamedDataset> datasets;
    /// Rich texts keep their character formatting (TEKSTOKACIKFRMT "E");
    /// otherwise they take the cell's font.
    bool keepTextFormat = false;
};

/// Writes the cells a design's field rows name into `sheet`: master cells,
/// blocks of detail lines (rows inserted below the first), quotation group
/// headings and totals, and summary cells moved down by the rows inserted.
/// The design's items are taken by section (master, "H", "I", "S"), each
/// section in the design's order. Each detail pass leaves its dataset on
/// its first record. A field a dataset lacks throws.
void fillSheet(core::Session &session, const FormDesign &design, const ExcelData &data, Sheet &sheet);

} // namespace vexa::printing
