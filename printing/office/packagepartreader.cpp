#include "printing/office/packagepartreader.h"

#include <algorithm>

namespace vexa::printing {

namespace {

constexpr qint64 ChunkBytes = 256 * 1024;

} // namespace

PackagePartReader::PackagePartReader(zip_t *archive, const PackageLimits &limits)
    : m_archive(archive)
    , m_limits(limits)
{
}

PackagePartReader::Outcome PackagePartReader::read(zip_uint64_t index, QByteArray &bytes)
{
    bytes.clear();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || !(stat.valid & ZIP_STAT_COMP_SIZE))
        return Outcome::Damaged;
    const qint64 declared = qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(m_limits.packageBytes) + 1));
    if (declared > m_limits.partAllowance(qint64(std::min<zip_uint64_t>(stat.comp_size, zip_uint64_t(1) << 40)), m_read))
        return Outcome::Damaged;
    zip_file_t *file = zip_fopen_index(m_archive, index, 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(m_archive));
        return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP ? Outcome::Encrypted
                                                                                                   : Outcome::Damaged;
    }
    // Reserved, not written: the pages of a size the part does not reach
    // are never touched. One byte past the declared size tells a part that
    // inflates further.
    bytes.reserve(declared + 1);
    qint64 total = 0;
    bool whole = true;
    for (;;) {
        const qint64 room = std::min(ChunkBytes, declared + 1 - total);
        bytes.resize(total + room);
        const zip_int64_t got = zip_fread(file, bytes.data() + total, zip_uint64_t(room));
        if (got <= 0) {
            // A damaged part shows at its end, as a wrong check sum.
            whole = got == 0;
            break;
        }
        total += got;
        if (total > declared) {
            whole = false;
            break;
        }
    }
    const bool closed = zip_fclose(file) == 0;
    if (!whole || !closed || total != declared) {
        bytes = QByteArray();
        return Outcome::Damaged;
    }
    bytes.resize(total);
    m_read += total;
    return Outcome::Read;
}

} // namespace vexa::printing
