#pragma once

#include <QtGlobal>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::printing {

/// How far the reading of an Office Open XML package (a workbook, a Word
/// template: a zip of XML parts) may go, so that a file whose parts inflate
/// far past what an office program saves is refused as damaged while the
/// memory it took stays bounded. The defaults serve every workbook and
/// template a firm makes; the installation's settings may widen or narrow
/// them (readPackageLimits).
struct PackageLimits
{
    /// The inflated size of one part: a sheet of a million rows of ten
    /// numbers is about 250 MB of XML.
    qint64 partBytes = qint64(256) * 1024 * 1024;
    /// The inflated size of all the parts read from one package.
    qint64 packageBytes = qint64(512) * 1024 * 1024;
    /// How many times its compressed size a part may inflate to. Office XML
    /// compresses 5 to 30 times, pictures not at all; zeros deflate about
    /// a thousand times. A part up to SmallPartBytes is not held to it: a
    /// few hundred kilobytes of repeated styles may well compress further.
    int inflation = 200;

    static constexpr qint64 SmallPartBytes = 1024 * 1024;

    /// The largest size a part of `compressedBytes` may inflate to, after
    /// `readBytes` of the package have been read.
    qint64 partAllowance(qint64 compressedBytes, qint64 readBytes) const;
};

/// The defaults with what the installation's settings set (section
/// "Office": `MaxPartMB`, `MaxPackageMB` in megabytes of 1024 × 1024
/// bytes, `MaxInflation` a ratio). A missing or unreadable value, or one
/// not above 0, keeps the default.
PackageLimits readPackageLimits(const core::InstallationSettings &installation);

} // namespace vexa::printing
