#pragma once

#include "core/session/installationsetting.h"

/// The installation's settings the printing reads (docs/session.md,
/// "Installation settings").
namespace vexa::printing::settings {

using namespace Qt::StringLiterals;

/// Where text pages go raw when their design names no printer: a device
/// file ("/dev/usb/lp0") or a print queue; read trimmed, empty when unset.
inline const core::InstallationSetting RawPrinter{u"Printing/RawPrinter"_s};

/// The most copies one label print makes (printing::labelCopies): a count
/// typed beyond it is refused before any label is laid out.
inline const core::InstallationSetting LabelCopyLimit{u"Printing/LabelCopyLimit"_s,
                                                      core::InstallationSetting::Kind::Number, 10000};

} // namespace vexa::printing::settings
