/*
 * Finds the folder the document store lies in: the one named by parameter, else one derived from
 * the firm's database. Reading code gets the path without a check, while code about to store a
 * file gets a folder that exists or an exception.
 */
#include "framework/documents/documentroot.h"

#include "framework/documents/storepaths.h"
#include "framework/frameworkparameters.h"

#include "core/session/session.h"
#include "core/session/workfolders.h"
#include "platform/privatefiles.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFileInfo>

namespace vexa::framework {

namespace {

const QString FolderName = QStringLiteral("Belgeler");

QString namedRoot(core::Session &session)
{
    return parameters::DocumentRoot.read(session);
}

/// The name of the firm's own folder: its database's name.
QString firmFolderName(const platform::ConnectionSettings &firm)
{
    // Just the last extension goes: "sales.main.db" gives "sales.main". Other backends use the
    // database name itself.
    const QString name = firm.backend == platform::Backend::Sqlite ? QFileInfo(firm.database).completeBaseName()
                                                                   : firm.database;
    return documentBaseName(name);
}

} // namespace

QString defaultDocumentRoot(core::Session &session)
{
    if (!session.DBConn.isOpen())
        return QString();
    const QString name = firmFolderName(session.DBConn.settings());
    // Without a name there would be no folder that tells this firm's documents from another's.
    if (name.isEmpty())
        return QString();
    return resolveFolder(QDir(core::dataFolder(session)).filePath(FolderName), {name});
}

QString documentRoot(core::Session &session)
{
    const QString named = namedRoot(session);
    return named.isEmpty() ? defaultDocumentRoot(session) : named;
}

QString storageRoot(core::Session &session)
{
    const QString named = namedRoot(session);
    if (!named.isEmpty()) {
        // A named folder that is missing ends the call; falling back to the firm's own would split
        // the documents between two roots.
        if (!QFileInfo(named).isDir())
            throw platform::UserError(QStringLiteral("Belgelerin saklanacağı alana ulaşılamıyor: ") + named);
        return named;
    }
    const QString own = defaultDocumentRoot(session);
    if (own.isEmpty())
        throw platform::UserError(QString::fromUtf8(NoDocumentRoot));
    if (!platform::makePrivateFolder(own))
        throw platform::UserError(QStringLiteral("Klasör oluşturulamadı: ") + QDir::toNativeSeparators(own));
    return own;
}

} // namespace vexa::framework
