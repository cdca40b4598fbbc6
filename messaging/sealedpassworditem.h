#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class TfBaseFormDBM;
}

namespace vexa::messaging {

/// What a save of an account editor writes for a password: the typed
/// password sealed; with nothing typed (the item starts empty) the stored
/// one, an older scrambled or hand-typed text sealed now, a sealed one as
/// it is. Throws UserError for a sealed text the installation cannot open.
QString passwordToStore(core::Session &session, const QString &typed, const QString &stored);

/// The password item of an account editor on the single-table base
/// (the mail accounts' POP3PASS, the SMS accounts' SMSPASS): it starts
/// empty and is never filled from the table. The stored text is kept aside
/// when the record is read, the buffer's copy blanked without counting as a
/// change; a save writes passwordToStore. Neither the clear nor the sealed
/// text is ever shown. The editor calls it from its hooks.
class SealedPasswordItem
{
public:
    SealedPasswordItem(framework::TfBaseFormDBM &form, QString field);

    /// A new record: nothing stored.
    void newRecord();
    /// The record was read into the buffer.
    void loaded();
    /// Puts the text to store into the buffer; from dSetBeforePostCheck.
    void beforePost();
    /// The save went through.
    void saved();
    /// The edit was cancelled; the buffer holds the stored text again.
    void cancelled();

private:
    /// Keeps the buffer's text aside and empties the item.
    void hide();

    framework::TfBaseFormDBM &m_form;
    QString m_field;
    /// The field as the table holds it for the record on screen.
    QString m_stored;
    /// What the last save put into the buffer, until a save went through.
    QString m_written;
};

} // namespace vexa::messaging
