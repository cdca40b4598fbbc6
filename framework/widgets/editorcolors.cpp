#include "framework/widgets/editorcolors.h"

#include "core/session/session.h"

namespace vexa::framework {

EditorColors EditorColors::fromSession(const core::Session &session)
{
    return EditorColors{core::toQColor(session.EditRengi), core::toQColor(session.SaltOkunurRengi),
                        core::toQColor(session.VurguRengi), core::toQColor(session.YaziRengi)};
}

} // namespace vexa::framework
