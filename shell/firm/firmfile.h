#pragma once

#include <QString>
#include <functional>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// Builds a new SQLite firm file at `path`, handing its open connection to
/// `build`. The file is made under the name `path` + ".new" beside it and
/// takes its own name only once `build` returned and the connection closed:
/// a build that fails is removed, and one killed midway leaves no half-made
/// firm to be taken for a complete one; what it left under the building
/// name is removed when the next build starts. The folder, where it is
/// made, and the file are readable by their owner only. Throws what `build`
/// throws, and DbError when the file cannot be made or named.
void buildFirmFile(const QString &path, const std::function<void(platform::Database &firm)> &build);

} // namespace vexa::shell
