#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {

class Session;

/// Whose note it is. A record's note lives in NOTYAZ under its YAZIKODU (a key
/// the calling module forms, "TEKLIF~" + quotation number and the like); a
/// device's note lives in NOTYAZT under its SISNO alone, its rows carrying the
/// account code in YAZIKODU.
struct NoteOwner
{
    QString yaziKodu;
    QString sisNo;

    /// A SISNO that is not blank makes it a device's note.
    bool isDevice() const { return !sisNo.trimmed().isEmpty(); }
    /// Neither key given: there is no note to read or write.
    bool isEmpty() const { return yaziKodu.isEmpty() && sisNo.isEmpty(); }
};

/// The NOTNO of line `index` (from 0): three digits padded with "0"
/// ("000", "011"), longer numbers as they are ("1000").
QString noteLineNumber(int index);

/// The lines of a memo's text as the memo keeps them: split at line feeds,
/// a final line break ending the last line rather than starting an empty
/// one, so an empty text has no line.
QStringList noteLines(const QString &text);

/// The note's lines in line-number order (NOTNO "1000" after "999").
/// Database errors pass to the caller.
QStringList readNote(Session &session, const NoteOwner &owner);

/// Replaces the note's lines with `lines` (empty ones included; none deletes
/// the note) in one transaction: when any statement fails the old lines stay.
/// Database errors pass to the caller.
void replaceNote(Session &session, const NoteOwner &owner, const QStringList &lines);

/// The number of the note's lines; other modules mark the records that have
/// a note by it.
int countNoteLines(Session &session, const NoteOwner &owner);

} // namespace vexa::core
