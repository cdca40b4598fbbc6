#pragma once

#include "core/session/installationsetting.h"

/// The installation's settings the printing reads (docs/session.md,
/// "Installation settings").
namespace vexa::printing::settings {

using namespace Qt::StringLiterals;

/// Where text pages go raw when their design names no printer: a device
/// file ("/dev/usb/lp0") or a print queue; read trimmed, empty when unset.
inline const core::InstallationSetting RawPrinter{u"Printing/RawPrinter"_s};

/// The limits of reading a workbook or a Word template
/// (office/packagelimits.h): a part's and a package's inflated size in
/// megabytes and a part's inflated size over its compressed size; unset or
/// not above 0, the defaults.
inline const core::InstallationSetting MaxPartMB{u"Office/MaxPartMB"_s, core::InstallationSetting::Kind::Number, 0};
inline const core::InstallationSetting MaxPackageMB{u"Office/MaxPackageMB"_s, core::InstallationSetting::Kind::Number, 0};
inline const core::InstallationSetting MaxInflation{u"Office/MaxInflation"_s, core::InstallationSetting::Kind::Number, 0};
/// The most copies one label print makes (printing::labelCopies): a count
/// typed beyond it is refused before any label is laid out.
inline const core::InstallationSetting LabelCopyLimit{u"Printing/LabelCopyLimit"_s,
                                                      core::InstallationSetting::Kind::Number, 10000};

} // namespace vexa::printing::settings
