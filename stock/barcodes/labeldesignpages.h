#pragma once

#include "platform/report/pagemodel.h"

#include <QString>

#include <vector>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

struct ChosenBarcode;

/// The labels of the chosen barcodes (chosenBarcodeLabelRows), `copies` as
/// typed (below 1 prints one), laid out on the sheet of the label design
/// `designName` (STOKBARDZ) from its layout file, the barcodes in the
/// design's bar type or, when it names none, in the layout's own. A design
/// whose file is missing is refused with "Dizayn dosyası bulunamadı"; every
/// refusal is a platform::UserError and nothing is laid out.
platform::report::PageModel labelDesignPages(core::Session &session, const QString &designName,
                                             const std::vector<ChosenBarcode> &chosen, const QString &copies);

} // namespace vexa::stock
