/*
 * Writes an output under a temporary name and renames it over the target when it is complete. The
 * caller fills workPath() between construction and place(); the destructor clears up if the move
 * did not happen.
 */
#include "printing/office/placedoutput.h"

#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>

namespace vexa::printing {

PlacedOutput::PlacedOutput(const QString &target, const QString &notWritten)
    : m_target(target)
    , m_notWritten(notWritten)
{
    const QFileInfo file(target);
    if (!QDir().mkpath(file.absolutePath()))
        throw platform::UserError(m_notWritten + m_target);
    // In the target's own folder, so the rename stays within one file system; the UUID keeps two
    // runs for one target apart.
    m_work = file.dir().filePath(QStringLiteral(".%1.%2").arg(file.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
}

PlacedOutput::~PlacedOutput()
{
    if (!m_placed)
        QFile::remove(m_work);
}

void PlacedOutput::place()
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(m_work).constData(), QFile::encodeName(m_target).constData(), error);
    if (error)
        throw platform::UserError(m_notWritten + m_target);
    m_placed = true;
}

void PlacedOutput::place(platform::Database &db, const std::function<void()> &registration)
{
    // Asked before the move, as afterwards the target exists either way.
    const bool existed = QFileInfo::exists(m_target);
    platform::Transaction tx(db);
    registration();
    // Ahead of the commit, so a failed move throws before the row is final.
    place();
    try {
        tx.commit();
    } catch (...) {
        // The row went with the commit: a file that was not there goes too.
        if (!existed)
            QFile::remove(m_target);
        throw;
    }
}

} // namespace vexa::printing
