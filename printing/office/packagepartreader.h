#pragma once

#include "printing/office/packagelimits.h"

#include <QByteArray>
#include <zip.h>

namespace vexa::printing {

/// Reads the parts of one zip package as streams, each part counted against
/// the package's limits as it inflates: a part is refused before it is
/// inflated when its declared size is past them, and while it inflates when
/// it grows past its declared size, so that no part holds more memory than
/// the limits allow, whatever the zip's directory claims.
class PackagePartReader
{
public:
    enum class Outcome { Read, Encrypted, Damaged };

    PackagePartReader(zip_t *archive, const PackageLimits &limits);

    /// The bytes of entry `index` into `bytes` (empty unless Read).
    Outcome read(zip_uint64_t index, QByteArray &bytes);

private:
    zip_t *m_archive;
    PackageLimits m_limits;
    /// The inflated bytes of the parts read so far.
    qint64 m_read = 0;
};

} // namespace vexa::printing
