/*
 * Holds the parts of a zip package in memory between reading and writing. read() fills the list,
 * the part methods change that list alone, and write() builds a whole new archive from it. Parts
 * keep their order, and a new name goes to the end.
 */
#include "printing/office/officepackage.h"

#include "printing/office/packagepartreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>
#include <zip.h>

namespace vexa::printing {

bool OfficePackage::read(const QString &path, const PackageLimits &limits)
{
    m_parts.clear();
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    PackagePartReader reader(archive, limits);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    bool ok = count > 0;
    // Stops at the first entry that cannot be read; the list is then emptied below, so a failed
    // read leaves no half-filled package.
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        Part p{QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)), {}};
        ok = reader.read(zip_uint64_t(i), p.data) == PackagePartReader::Outcome::Read;
        // A name ending in a slash is a folder entry and is not kept as a part.
        if (ok && !p.name.endsWith(QLatin1Char('/')))
            m_parts.append(std::move(p));
    }
    zip_discard(archive);
    if (!ok)
        m_parts.clear();
    return ok;
}

QByteArray *OfficePackage::part(const QString &name)
{
    // The pointer returned leads into the list, so it must not be used after parts are added or
    // removed.
    for (Part &p : m_parts)
        if (p.name == name)
            return &p.data;
    return nullptr;
}

const QByteArray *OfficePackage::part(const QString &name) const
{
    return const_cast<OfficePackage *>(this)->part(name);
}

void OfficePackage::setPart(const QString &name, const QByteArray &data)
{
    if (QByteArray *existing = part(name))
        *existing = data;
    else
        m_parts.append({name, data});
}

void OfficePackage::removePart(const QString &name)
{
    m_parts.removeIf([&name](const Part &p) { return p.name == name; });
}

bool OfficePackage::write(const QString &path) const
{
    const QFileInfo target(path);
    // Placed in the target's own folder so that the rename stays within one file system, with a
    // UUID so that two writes do not share a file.
    const QString temporary = target.dir().filePath(
        QStringLiteral(".%1.%2").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    bool ok = archive != nullptr;
    for (const Part &p : m_parts) {
        if (!ok)
            break;
        // The final 0 tells libzip not to free the buffer. It reads the data only in zip_close, so
        // the parts must stay unchanged until then.
        zip_source_t *source = zip_source_buffer(archive, p.data.constData(), zip_uint64_t(p.data.size()), 0);
        ok = source
             && zip_file_add(archive, p.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) >= 0;
        // zip_file_add takes over the source only when it succeeds; after a failure it still has
        // to be freed here.
        if (!ok && source)
            zip_source_free(source);
    }
    if (archive) {
        // The archive is written by zip_close, so a full disk shows up here. When it fails the
        // handle stays open and has to be discarded.
        if (ok)
            ok = zip_close(archive) == 0;
        if (!ok)
            zip_discard(archive);
    }
    std::error_code renamed;
    // The target is replaced only once the new archive is complete; until then the old file stays
    // untouched.
    if (ok)
        std::filesystem::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData(), renamed);
    if (!ok || renamed) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace vexa::printing
