#pragma once

#include "framework/dialogs/dialogservice.h"

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The dialog service of the interactive program: each question is one of
/// the program's modal forms (Tfu4inputboxfrm, Tfu4CokluSecenek,
/// Tfu4DirList, Tfexceldosyasec, Tfu4not), in the session's content
/// colour, made for the call and freed after it; files are chosen in Qt's
/// file dialogs. Install it with setDialogService().
class QtDialogs final : public DialogService
{
public:
    explicit QtDialogs(core::Session &session);

    std::optional<QString> inputBox(const InputBoxRequest &request) override;
    QString choose(const ChoiceRequest &request) override;
    QString selectDirOrFile(const QString &caption, const QString &root, bool files) override;
    QString openFileName(const FileRequest &request) override;
    QString saveFileName(const FileRequest &request) override;
    QString chooseExcelFile(const QString &instructions) override;
    bool editNote(const NoteEditRequest &request) override;

private:
    core::Session &m_session;
};

} // namespace vexa::framework
