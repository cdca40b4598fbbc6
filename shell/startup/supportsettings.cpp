#include "shell/startup/supportsettings.h"

#include "core/session/installationsettings.h"
#include "platform/usererror.h"
#include "shell/shellsettings.h"

namespace vexa::shell {

SupportSettings SupportSettings::read(const core::InstallationSettings &installation)
{
    const auto text = [&installation](const core::InstallationSetting &setting) {
        return installation.value(setting).toString().trimmed();
    };
    try {
        return {text(settings::SupportPartnerUrl), text(settings::SupportLink), text(settings::RemoteSupportProgram),
                installation.value(settings::RemoteSupportArguments).toStringList()};
    } catch (const platform::UserError &) {
        // A file that cannot be read leaves the panel without help; the
        // reads that need the file say why.
        return {};
    }
}

} // namespace vexa::shell
