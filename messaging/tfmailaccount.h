#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>
#include <memory>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::messaging {

/// The mail-account editor: one user's outgoing mail accounts
/// (MAILACCOUNT) on screen "0110". The password item starts empty and is
/// never filled from the table: left empty, a save keeps the stored
/// password (an older scrambled text is sealed then); typed, the new one
/// is stored sealed ("v1:…"). No clear or sealed password is shown.
class Tfmailaccount final : public framework::TfBaseFormDBM
{
public:
    explicit Tfmailaccount(core::Session &session, QWidget *parent = nullptr);
    ~Tfmailaccount() override;

    /// The owner of a new account: the user whose card opened the editor.
    QString FcUser;
    /// The user card that opened the editor; told to re-read its list of
    /// accounts (MailAccountRefresh) when the editor closes.
    QPointer<QObject> userCard;

    void MasterShow() override;
    /// A new account's key and defaults.
    void dSetNewRecord();
    /// Puts the password to store into the buffer.
    void dSetBeforePostCheck() override;
    void dSetAfterCancel() override;
    void FormClose(QCloseEvent &event) override;

protected:
    void loadEntryRecord() override;
    void recordSaved() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the user card opens the editor: `lyeni` a new account of `FcUser`,
/// `csorgu` the accounts listed (an existing one: its REFNO), `cActivePage`
/// "1" the entry page alone, `cModul` the card's module right, `userCard`
/// the card.
struct MailAccountOpening
{
    bool lyeni = false;
    QString FcUser{};
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString cModul{};
    QObject *userCard = nullptr;

    static MailAccountOpening fromCall(const core::OpenerCall &call);
};

/// Opens the editor (`mailaccountAc`).
Tfmailaccount *mailaccountAc(core::Session &session, const MailAccountOpening &opening);

} // namespace vexa::messaging
