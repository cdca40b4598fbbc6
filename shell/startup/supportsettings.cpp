#include "shell/startup/supportsettings.h"

#include "core/session/installationsettings.h"

#include <QSettings>

namespace vexa::shell {

SupportSettings SupportSettings::read(const core::InstallationSettings &installation)
{
    const QSettings file(installation.filePath(), QSettings::IniFormat);
    SupportSettings settings{file.value(QStringLiteral("Support/PartnerUrl")).toString().trimmed(),
                             file.value(QStringLiteral("Support/Link")).toString().trimmed(),
                             file.value(QStringLiteral("Support/RemoteProgram")).toString().trimmed(),
                             file.value(QStringLiteral("Support/RemoteArguments")).toStringList()};
    // The file is parsed at the first read.
    return file.status() == QSettings::NoError ? settings : SupportSettings();
}

} // namespace vexa::shell
