#pragma once

#include "printing/office/outputnames.h"

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

using printing::accountMailAddress;
using printing::OutputNameParts;
using printing::OutputNaming;
using printing::outputName;

/// The name of a quotation's output (printing::outputName) from the
/// parameters TEKDOCFMT and TEKDOCFMTREV and the header of the quotation.
QString outputName(core::Session &session, const platform::Dataset &header, OutputNaming naming);

/// The addresses a quotation's output is mailed to: the contact's GEMAIL,
/// else EMAIL, and EMAIL2, the non-empty ones joined by ";".
QString quotationMailAddress(const platform::Dataset &header);

} // namespace vexa::quotations
