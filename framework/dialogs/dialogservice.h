#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace vexa::framework {

/// What an input box asks (u4InputBoxLookup): editor kind "M" multi-line,
/// "L" a lookup edit over `xlTable`, anything else a one-line edit.
struct InputBoxRequest
{
    QString caption;
    QString prompt;
    QString value;
    QString editKind;
    QString xlTable;
    QString xlFilter;
    QString xlKey;
    bool required = false;
};

/// One button of the multiple-choice dialog.
struct ChoiceButton
{
    QString caption;
    QString value;
    int glyph = -1;
};

struct ChoiceRequest
{
    /// The form the dialog centres on.
    QWidget *sender = nullptr;
    QString caption;
    QList<ChoiceButton> buttons;
    int buttonWidth = 150;
    int formWidth = 250;
};

/// A file to open or save: `filter` in Qt's form ("Excel (*.xlsx)");
/// `directory` the folder or file the dialog starts on, or a bare file name
/// it proposes (see fileDialogStart).
struct FileRequest
{
    QString caption;
    QString directory;
    QString filter;
};

/// Where a file dialog starts for a request's `directory`: a path with a
/// folder as it is; nothing, or a bare file name it proposes, in the user's
/// documents folder (the home folder when there is none), never the folder
/// the program happened to be started in.
QString fileDialogStart(const QString &directory);

/// The notes editor's question: the note's lines to show, and the save that
/// its Tamam runs with the edited lines (the dialog stays open when it
/// throws, so nothing typed is lost).
struct NoteEditRequest
{
    QString caption;
    QString prompt;
    QStringList lines;
    std::function<void(const QStringList &lines)> save;
};

/// Every small dialog the program asks through, beside the message service
/// (core/messages): the program installs the Qt dialogs, tests a scripted
/// service (ScriptedDialogs), batch runs the fallback, which answers as a
/// user who cancels. Called on the user-interface thread only.
class DialogService
{
public:
    virtual ~DialogService();

    /// The entered value; nullopt when the user cancelled.
    virtual std::optional<QString> inputBox(const InputBoxRequest &request) = 0;
    /// The chosen button's value; empty when the user cancelled.
    virtual QString choose(const ChoiceRequest &request) = 0;
    /// The chosen folder, or file when `files`; empty when cancelled.
    virtual QString selectDirOrFile(const QString &caption, const QString &root, bool files) = 0;
    /// The chosen existing file; empty when cancelled.
    virtual QString openFileName(const FileRequest &request) = 0;
    /// The file name to write; empty when cancelled. Whether an existing
    /// file may be replaced is the caller's question.
    virtual QString saveFileName(const FileRequest &request) = 0;
    /// The Excel file chooser ("Dosya Seç") with the caller's `instructions`:
    /// an existing file, or empty when cancelled.
    virtual QString chooseExcelFile(const QString &instructions) = 0;
    /// The notes editor; true when the user saved (through `request.save`).
    virtual bool editNote(const NoteEditRequest &request) = 0;
};

/// The service in use (the cancelling fallback until another is installed).
DialogService &dialogService();
/// Installs `service` (not owned; nullptr restores the fallback).
void setDialogService(DialogService *service);

} // namespace vexa::framework
