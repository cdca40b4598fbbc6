/*
 * Defines DesktopHost's virtual destructor out of line, in one place.
 */
#include "shell/desktop/desktophost.h"

namespace vexa::shell {

DesktopHost::~DesktopHost() = default;

} // namespace vexa::shell
