/*
 * Prepares the arguments of the common dialogs and passes them to dialogService(), which does the
 * showing. Each routine first settles the cases that need no dialog, such as blank texts, a single
 * choice or a note without an owner, and answers those itself. The remaining input goes into a
 * request object, and the service's answer is returned to the caller or, for notes, comes back
 * through a save callback.
 */
#include "framework/dialogs/dialogroutines.h"

#include "core/messages/messageservice.h"
#include "core/notes/notes.h"
#include "framework/dialogs/dialogservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vexa::framework {

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

/// The root of a folder picker given none: the desktop, as the user's
/// desktop folder.
QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The platform may name a desktop folder that does not exist, in which case the home folder is
    // used.
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

} // namespace

QString u4InputBox(const QString &caption, const QString &prompt, QString &value, InputEditor editor, InputEntry entry)
{
    return u4InputBoxLookup(caption, prompt, value,
                            editor == InputEditor::Memo ? QStringLiteral("M") : QStringLiteral("E"), QString(),
                            QString(), QString(), entry);
}

QString u4InputBoxLookup(const QString &caption, const QString &prompt, QString &value, const QString &editKind,
                         const QString &xlTable, const QString &xlFilter, const QString &xlKey, InputEntry entry)
{
    // Without a caption or prompt nothing is asked and the current value counts as the answer.
    if (isBlank(caption) || isBlank(prompt))
        return value;
    // The members are filled by position and nearly all are strings, so two swapped arguments
    // would still compile.
    const InputBoxRequest request{caption, prompt,   value, editKind,
                                  xlTable, xlFilter, xlKey, entry == InputEntry::Required};
    const std::optional<QString> entered = dialogService().inputBox(request);
    // Cancelling returns an empty string and leaves the caller's value as it was; only a confirmed
    // entry is written back.
    if (!entered)
        return QString();
    value = *entered;
    return value;
}

QString CokluSecenekSor(QWidget *sender, const QString &caption, const QStringList &captions,
                        const QStringList &values, const QList<int> &glyphs, int buttonWidth, int formWidth,
                        const QStringList &arguments)
{
    // The three lists are read by the same index, so their lengths must agree. A mismatch returns
    // an empty string, and the warning appears only when the first argument after the program name
    // is /ADMIN in either case.
    if (captions.size() != values.size() || values.size() != glyphs.size()) {
        if (arguments.value(1).trimmed().toUpper() == QLatin1String("/ADMIN"))
            core::UyariGoster(QStringLiteral("Hatalı parametre girişi"));
        return QString();
    }
    if (values.isEmpty())
        return QString();
    // A single value is returned without asking, even if its caption is blank.
    if (values.size() == 1)
        return values.first();

    ChoiceRequest request;
    request.sender = sender;
    request.caption = caption;
    request.buttonWidth = buttonWidth;
    request.formWidth = formWidth;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // A blank caption hides its choice while the others keep their own values: captions "A",
        // "", "C" with values 1, 2, 3 give buttons for 1 and 3. If only one button is left, the
        // dialog is still shown.
        if (!isBlank(captions.at(i)))
            request.buttons.append({captions.at(i), values.at(i), glyphs.at(i)});
    }
    // A dialog without a button could only be closed with Esc.
    if (request.buttons.isEmpty())
        return QString();
    return dialogService().choose(request);
}

QString CokluSecenekSor(QWidget *sender, const QString &caption, const QStringList &captions,
                        const QStringList &values, const QList<int> &glyphs, int buttonWidth, int formWidth)
{
    return CokluSecenekSor(sender, caption, captions, values, glyphs, buttonWidth, formWidth,
                           QCoreApplication::arguments());
}

QString SelectDirOrFile(const QString &caption, const QString &root, DirListItems items)
{
    return dialogService().selectDirOrFile(isBlank(caption) ? QStringLiteral("Dizi Listesi") : caption,
                                           isBlank(root) ? desktopFolder() : root,
                                           items == DirListItems::FoldersAndFiles);
}

void NotDuzenle(core::Session &session, const QString &caption, const QString &prompt, const QString &yaziKodu,
                const QString &sisNo)
{
    const core::NoteOwner owner{yaziKodu, sisNo};
    // Leaves before anything is read, so no note is loaded or saved without an owner.
    if (owner.isEmpty())
        return;
    NoteEditRequest request;
    request.caption = caption;
    request.prompt = prompt;
    request.lines = core::readNote(session, owner);
    // The owner is copied into the callback, but the session is held by reference and must live as
    // long as the callback can be called.
    request.save = [&session, owner](const QStringList &lines) { core::replaceNote(session, owner, lines); };
    dialogService().editNote(request);
}

} // namespace vexa::framework
