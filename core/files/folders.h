#pragma once

#include <QString>

namespace vexa::core {

/// Deletes every file directly in `folder` (hidden ones, links and other
/// non-directory entries too); sub-folders and their contents stay, and a
/// file that cannot be deleted is skipped. A blank or missing folder is left
/// alone (a blank path would otherwise name the working folder).
void KlasorTemizle(const QString &folder);

} // namespace vexa::core
