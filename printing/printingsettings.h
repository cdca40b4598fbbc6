#pragma once

#include "core/session/installationsetting.h"

/// The installation's settings the printing reads (docs/session.md,
/// "Installation settings").
namespace vexa::printing::settings {

using namespace Qt::StringLiterals;

/// Where text pages go raw when their design names no printer: a device
/// file ("/dev/usb/lp0") or a print queue; read trimmed, empty when unset.
inline const core::InstallationSetting RawPrinter{u"Printing/RawPrinter"_s};

} // namespace vexa::printing::settings
