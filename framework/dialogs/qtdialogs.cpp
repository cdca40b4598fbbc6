/*
 * Turns each dialog request into a modal form or a Qt file dialog and hands back what the user
 * entered. The forms live on the stack: a method fills in the request, runs exec() and reads the
 * result before the form is destroyed. A rejected form gives the empty answer of its method.
 */
#include "framework/dialogs/qtdialogs.h"

#include "framework/dialogs/tfexceldosyasec.h"
#include "framework/dialogs/tfu4coklusecenek.h"
#include "framework/dialogs/tfu4dirlist.h"
#include "framework/dialogs/tfu4inputboxfrm.h"
#include "framework/dialogs/tfu4not.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

namespace vexa::framework {

QtDialogs::QtDialogs(core::Session &session)
    : m_session(session)
{
}

std::optional<QString> QtDialogs::inputBox(const InputBoxRequest &request)
{
    Tfu4inputboxfrm form(m_session);
    form.FACaption = request.caption;
    form.FAPrompt = request.prompt;
    form.FValue = request.value;
    form.FcEditTip = request.editKind;
    form.FcXlTable = request.xlTable;
    form.FcXlFilter = request.xlFilter;
    form.FcXlKey = request.xlKey;
    form.FlZorunlu = request.required;
    // nullopt keeps a cancel apart from an accepted blank entry.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.FValue;
}

QString QtDialogs::choose(const ChoiceRequest &request)
{
    Tfu4CokluSecenek form(m_session, request.sender, request.caption, request.formWidth);
    // The buttons must be in place before exec(), because the form takes its height from the last
    // one when it is shown.
    for (const ChoiceButton &entry : request.buttons)
        form.addButton(entry, request.buttonWidth);
    return form.exec() == QDialog::Accepted ? form.cResult : QString();
}

QString QtDialogs::selectDirOrFile(const QString &caption, const QString &root, bool files)
{
    Tfu4DirList form(m_session);
    form.setWindowTitle(caption);
    form.FlDosya = files;
    form.setRoot(root);
    return form.exec() == QDialog::Accepted ? form.selectedPath() : QString();
}

QString QtDialogs::openFileName(const FileRequest &request)
{
    // The active window becomes the parent; when the Excel chooser asks through the service, that
    // is normally the chooser itself.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.caption,
                                        fileDialogStart(request.directory), request.filter);
}

QString QtDialogs::saveFileName(const FileRequest &request)
{
    // Without DontConfirmOverwrite, Qt would ask about an existing file before the caller can.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.caption,
                                        fileDialogStart(request.directory), request.filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::chooseExcelFile(const QString &instructions)
{
    Tfexceldosyasec form(m_session);
    form.Label2->setText(instructions);
    // Trimmed the same way as in the form's own check, so the path returned is the one found to
    // exist.
    return form.exec() == QDialog::Accepted ? form.Edit1->text().trimmed() : QString();
}

bool QtDialogs::editNote(const NoteEditRequest &request)
{
    Tfu4not form(m_session);
    form.FDialogCaption = request.caption;
    form.FInputPrompt = request.prompt;
    form.FLines = request.lines;
    form.FSave = request.save;
    // The save is not run here: the form gets it in FSave, and this only reports how the form was
    // closed.
    return form.exec() == QDialog::Accepted;
}

} // namespace vexa::framework
