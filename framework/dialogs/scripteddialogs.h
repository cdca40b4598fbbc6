#pragma once

#include "framework/dialogs/dialogservice.h"

#include <QQueue>
#include <QStringList>

namespace vexa::framework {

/// For tests: each kind of dialog answers from its own queue (a cancel when
/// it runs dry) and every request is recorded. Installs itself for its
/// lifetime.
class ScriptedDialogs final : public DialogService
{
public:
    /// What a folder or file picker was asked.
    struct DirListRequest
    {
        QString caption;
        QString root;
        bool files;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    /// The next input box's value; nullopt cancels it.
    void answerInput(std::optional<QString> value) { m_inputs.enqueue(std::move(value)); }
    /// The next multiple-choice dialog's answer.
    void answerChoice(const QString &value) { m_choices.enqueue(value); }
    /// The next folder, file or Excel file dialog's answer.
    void answerPath(const QString &path) { m_paths.enqueue(path); }
    /// The next notes editor's lines, saved as its Tamam saves them; nullopt
    /// closes it without saving.
    void answerNote(std::optional<QStringList> lines) { m_notes.enqueue(std::move(lines)); }

    std::optional<QString> inputBox(const InputBoxRequest &request) override;
    QString choose(const ChoiceRequest &request) override;
    QString selectDirOrFile(const QString &caption, const QString &root, bool files) override;
    QString openFileName(const FileRequest &request) override;
    QString saveFileName(const FileRequest &request) override;
    QString chooseExcelFile(const QString &instructions) override;
    bool editNote(const NoteEditRequest &request) override;

    const QList<InputBoxRequest> &inputs() const { return m_inputRequests; }
    const QList<ChoiceRequest> &choices() const { return m_choiceRequests; }
    /// The captions of the folder and file dialogs shown, in order.
    const QStringList &pathCaptions() const { return m_pathCaptions; }
    const QList<DirListRequest> &dirLists() const { return m_dirLists; }
    /// The file-open and file-save dialogs' requests, in order.
    const QList<FileRequest> &files() const { return m_fileRequests; }
    /// The instructions of the Excel file choosers shown, in order.
    const QStringList &excelInstructions() const { return m_excelInstructions; }
    const QList<NoteEditRequest> &notes() const { return m_noteRequests; }

private:
    QString nextPath(const QString &caption);

    QQueue<std::optional<QString>> m_inputs;
    QQueue<QString> m_choices;
    QQueue<QString> m_paths;
    QList<InputBoxRequest> m_inputRequests;
    QList<ChoiceRequest> m_choiceRequests;
    QStringList m_pathCaptions;
    QList<DirListRequest> m_dirLists;
    QList<FileRequest> m_fileRequests;
    QQueue<std::optional<QStringList>> m_notes;
    QList<NoteEditRequest> m_noteRequests;
    QStringList m_excelInstructions;
    DialogService *m_previous;
};

} // namespace vexa::framework
