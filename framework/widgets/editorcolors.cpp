/*
 * Reads the session's skin and converts four of its colours into the set data-aware controls are
 * painted with.
 */
#include "framework/widgets/editorcolors.h"

#include "core/session/session.h"
#include "framework/skin/skin.h"

namespace vexa::framework {

EditorColors EditorColors::fromSession(const core::Session &session)
{
    const Skin &skin = session.slot<Skin>();
    // The values are positional and must follow the member order edit, readOnly, required, text.
    return EditorColors{toQColor(skin.EditRengi), toQColor(skin.SaltOkunurRengi), toQColor(skin.VurguRengi),
                        toQColor(skin.YaziRengi)};
}

} // namespace vexa::framework
