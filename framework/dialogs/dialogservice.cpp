/*
 * Keeps the one pointer through which dialogs are asked, with a service that cancels everything
 * standing in while it is null. A scripted service puts itself there when built and puts the
 * former one back when destroyed. In between, its methods record the request first and then take
 * the next queued answer, so requests that found no answer are on record too.
 */
#include "framework/dialogs/dialogservice.h"

#include "framework/dialogs/scripteddialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vexa::framework {

namespace {

/// Answers every dialog as a user who cancels.
class CancellingDialogs final : public DialogService
{
public:
    std::optional<QString> inputBox(const InputBoxRequest &) override { return std::nullopt; }
    QString choose(const ChoiceRequest &) override { return {}; }
    QString selectDirOrFile(const QString &, const QString &, bool) override { return {}; }
    QString openFileName(const FileRequest &) override { return {}; }
    QString saveFileName(const FileRequest &) override { return {}; }
    QString chooseExcelFile(const QString &) override { return {}; }
    bool editNote(const NoteEditRequest &) override { return false; }
};

// Not owned: whoever installs a service keeps it alive until it is replaced.
DialogService *g_service = nullptr;

DialogService &fallback()
{
    // A single instance, so ~ScriptedDialogs can recognise it by its address.
    static CancellingDialogs cancelling;
    return cancelling;
}

} // namespace

DialogService::~DialogService() = default;

QString fileDialogStart(const QString &directory)
{
    // A relative path with a folder, such as "a/b.xlsx", passes unchanged; "b.xlsx" alone goes on
    // to the documents folder.
    if (directory.contains(QLatin1Char('/')) || QDir::isAbsolutePath(directory))
        return directory;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation may name a folder that does not exist, hence the check.
    const QString folder = !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    return directory.isEmpty() ? folder : QDir(folder).filePath(directory);
}

DialogService &dialogService()
{
    return g_service ? *g_service : fallback();
}

void setDialogService(DialogService *service)
{
    g_service = service;
}

ScriptedDialogs::ScriptedDialogs()
    : m_previous(&dialogService())
{
    setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // m_previous is never null, so the fallback is turned back into "none installed". Nested
    // scripts must end in reverse order, or a destroyed one could be put back.
    setDialogService(m_previous == &fallback() ? nullptr : m_previous);
}

std::optional<QString> ScriptedDialogs::inputBox(const InputBoxRequest &request)
{
    m_inputRequests.append(request);
    return m_inputs.isEmpty() ? std::nullopt : m_inputs.dequeue();
}

QString ScriptedDialogs::choose(const ChoiceRequest &request)
{
    m_choiceRequests.append(request);
    return m_choices.isEmpty() ? QString() : m_choices.dequeue();
}

// All the pickers share this queue, so answers must be queued in the order the dialogs appear,
// whatever their kind.
QString ScriptedDialogs::nextPath(const QString &caption)
{
    m_pathCaptions.append(caption);
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

QString ScriptedDialogs::selectDirOrFile(const QString &caption, const QString &root, bool files)
{
    m_dirLists.append({caption, root, files});
    return nextPath(caption);
}

QString ScriptedDialogs::openFileName(const FileRequest &request)
{
    m_fileRequests.append(request);
    return nextPath(request.caption);
}

QString ScriptedDialogs::saveFileName(const FileRequest &request)
{
    m_fileRequests.append(request);
    return nextPath(request.caption);
}

QString ScriptedDialogs::chooseExcelFile(const QString &instructions)
{
    m_excelInstructions.append(instructions);
    return nextPath(QStringLiteral("Dosya Seç"));
}

bool ScriptedDialogs::editNote(const NoteEditRequest &request)
{
    m_noteRequests.append(request);
    if (m_notes.isEmpty())
        return false;
    const std::optional<QStringList> lines = m_notes.dequeue();
    if (!lines)
        return false;
    // An empty list is still saved, unlike nullopt. If the save throws, the answer is already used
    // up and the exception reaches the caller.
    request.save(*lines);
    return true;
}

} // namespace vexa::framework
