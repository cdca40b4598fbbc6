/*
 * Turns a form layout's name into the path of an existing regular file. The template folder wins
 * over forms/ beside the program, because the shipped lookup runs only when the first one comes
 * back empty.
 */
#include "framework/documents/formlayoutfiles.h"

#include "framework/frameworkparameters.h"

#include "core/session/session.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

QString fileIn(const QString &folder, const QString &name)
{
    // QDir takes an empty path as the current working directory, so without this check a stray
    // file there could be found.
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QString shippedFormLayout(const core::Session &session, const QString &name)
{
    const QString file = name.trimmed();
    if (file.isEmpty() || session.ExeYolu.isEmpty())
        return {};
    return fileIn(QDir(session.ExeYolu).filePath(u"forms"_s), file);
}

QString findFormLayout(core::Session &session, const QString &name)
{
    const QString file = name.trimmed();
    if (file.isEmpty())
        return {};
    const QString own = fileIn(parameters::TemplateFolder.read(session), file);
    return own.isEmpty() ? shippedFormLayout(session, file) : own;
}

} // namespace vexa::framework
