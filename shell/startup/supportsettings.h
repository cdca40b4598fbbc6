#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::shell {

/// Where the main window's information panel sends the user for help, from
/// the installation's settings (section "Support"): the support partner's
/// web address (`PartnerUrl`, the third tile), the text of the link label
/// (`Link`), and the remote-support program (`RemoteProgram`, a path
/// relative to the program folder or absolute, started with the arguments
/// `RemoteArguments`). Every value is empty when not set.
struct SupportSettings
{
    QString cDestek;
    QString link;
    QString remoteProgram;
    QStringList remoteArguments;

    /// Empty values when the settings file cannot be read (its other reads
    /// say why).
    static SupportSettings read(const core::InstallationSettings &installation);
};

} // namespace vexa::shell
