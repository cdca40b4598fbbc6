#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The editor of u4InputBox.
enum class InputEditor {
    Line, ///< a one-line edit (editor kind "E")
    Memo, ///< a multi-line memo (editor kind "M")
};

/// Whether an input box takes a blank entry.
enum class InputEntry {
    Optional,
    Required, ///< Tamam on a blank entry warns "Lütfen bilgi giriniz" and keeps the box open
};

/// What the folder picker shows and takes.
enum class DirListItems {
    Folders,
    FoldersAndFiles, ///< only an existing file is taken
};

/// The launchers of the small dialogs. Each asks through dialogService(), so
/// tests script its callers (ScriptedDialogs); the program's service shows
/// the modal forms (QtDialogs).

/// u4InputBoxLookup with editor kind "M" for a memo, else "E", and no
/// lookup settings.
QString u4InputBox(const QString &caption, const QString &prompt, QString &value,
                   InputEditor editor = InputEditor::Line, InputEntry entry = InputEntry::Optional);

/// Asks one value. A caption or prompt that is blank after trimming shows
/// nothing and returns `value` as passed. Otherwise Tamam puts the entered
/// text into `value` and returns it (a memo's lines joined by line feeds);
/// Vazgeç and Esc leave `value` and return empty. `editKind` is the design's
/// editor kind: "M" a memo, "L" a lookup edit over `xlTable` (with
/// `xlFilter`, and `xlKey` as its order and key), anything else a one-line
/// edit.
QString u4InputBoxLookup(const QString &caption, const QString &prompt, QString &value, const QString &editKind,
                         const QString &xlTable, const QString &xlFilter, const QString &xlKey,
                         InputEntry entry = InputEntry::Optional);

/// The multiple-choice dialog: one large button per entry whose caption is
/// not blank, centred on `sender`'s window; returns the clicked button's
/// value, or empty on Esc. No entry gives empty, one entry its value without
/// a dialog, entries whose captions are all blank empty without a dialog. Lists of unequal length give empty; `arguments` (the program's,
/// the program itself first) starting with "/ADMIN" then warn "Hatalı
/// parametre girişi".
QString CokluSecenekSor(QWidget *sender, const QString &caption, const QStringList &captions,
                        const QStringList &values, const QList<int> &glyphs, int buttonWidth, int formWidth,
                        const QStringList &arguments);
/// The same with the arguments the program was started with.
QString CokluSecenekSor(QWidget *sender, const QString &caption, const QStringList &captions,
                        const QStringList &values, const QList<int> &glyphs, int buttonWidth, int formWidth);

/// The folder (or file) picker over the tree under `root`: a blank root is
/// the user's desktop folder (the home folder when there is none), a blank
/// caption "Dizi Listesi". Returns the chosen path, or empty when cancelled.
QString SelectDirOrFile(const QString &caption, const QString &root, DirListItems items);

/// The notes editor of a record (`yaziKodu`) or, when `sisNo` is not blank,
/// of a device: shows the note's lines and replaces them when the user saves
/// (core/notes). Nothing when both keys are empty. Database errors pass to
/// the caller, except those of the save, which the open editor shows.
void NotDuzenle(core::Session &session, const QString &caption, const QString &prompt, const QString &yaziKodu,
                const QString &sisNo);

} // namespace vexa::framework
