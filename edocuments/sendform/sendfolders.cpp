/*
 * Turns a kind's folder parameter into three existing folders, or into the text of the warning
 * that tells the user why it could not.
 */
#include "edocuments/sendform/sendfolders.h"

#include "core/parameters/parameters.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/sendform/sendkind.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

std::variant<SendFolders, QString> prepareSendFolders(core::Session &session, const SendKind &kind)
{
    const QString root = core::parameterText(session, kind.folderKey, core::StoredText::Trimmed);
    // A blank root has to stop here, since QDir reads an empty path as the current directory and
    // the folders would be made there.
    if (root.isEmpty())
        return messages::NoFolder;
    const QDir base(root);
    const SendFolders folders{base.filePath(u"paket"_s), base.filePath(u"arsiv"_s), base.filePath(kind.thirdFolder)};
    for (const QString &folder : {folders.paket, folders.arsiv, folders.gelen})
        if (!QDir().mkpath(folder) || !QDir(folder).exists())
            return QDir::toNativeSeparators(folder) + messages::MakeFolder;
    return folders;
}

} // namespace vexa::edocuments
