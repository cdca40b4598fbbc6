#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::shell {

/// The code lists of a user that the user card edits one row at a time.
enum class UserCodeKind {
    /// KULLANH: the authorisation codes the user sees.
    AuthorisationCodes,
    /// KULLANHK: the cash desks.
    CashDesks,
    /// KULLANHD: the warehouses.
    Warehouses,
    /// KULLANHR: the shelves.
    Shelves,
};

/// An editor the user card opens on one of its lists: it keeps the card
/// and, when it closes, has the card read its lists again; a card closed
/// meanwhile is left alone.
class UserListEditor : public framework::TfBaseFormDBM
{
public:
    /// The user card that opened the editor.
    QPointer<QObject> SenderForm;

    void FormClose(QCloseEvent &event) override;

protected:
    using TfBaseFormDBM::TfBaseFormDBM;
};

/// One user's rows of a code list (`list`, set before MasterShow). A new
/// row belongs to `cUser`; a warehouse or shelf row is saved only for a
/// user that exists.
class Tfkullanh final : public UserListEditor
{
public:
    explicit Tfkullanh(core::Session &session, QWidget *parent = nullptr);

    UserCodeKind list = UserCodeKind::AuthorisationCodes;
    QString cUser;

    void MasterShow() override;
    void dSetNewRecord();
    void dSetBeforePostCheck() override;
};

/// Group membership (KULGRUP): a new row starts with the user `cKno` or
/// the group `cGrupKod`, whichever card opened it.
class Tfkullan_grup final : public UserListEditor
{
public:
    explicit Tfkullan_grup(core::Session &session, QWidget *parent = nullptr);

    QString cKno;
    QString cGrupKod;

    void MasterShow() override;
    void dSetNewRecord();
};

/// How the user card opens the editor of one of its code lists: `lyeni` a
/// new row of `cUser`, `csorgu` the rows listed (an existing row: its key),
/// `cActivePage` "1" the entry page alone, `cmodul` the card's module
/// right, `sender` the card.
struct UserCodeOpening
{
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString cUser{};
    QString cmodul{};
    QObject *sender = nullptr;

    static UserCodeOpening fromCall(const core::OpenerCall &call);
};

/// Opens the editor of `list` (`kullanhAc`, `kullanhkAc`, `kullanhdAc`,
/// `kullanhrAc`).
Tfkullanh *kullanhAc(core::Session &session, UserCodeKind list, const UserCodeOpening &opening);

/// How the user card opens the group-membership editor, as a code list's:
/// the user `cKno` (a user's card) or the group `cGrupKod` (a group's).
struct UserGroupOpening
{
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString cKno{};
    QString cGrupKod{};
    QString cmodul{};
    QObject *sender = nullptr;

    static UserGroupOpening fromCall(const core::OpenerCall &call);
};

/// Opens the group-membership editor (`kullan_grupAc`).
Tfkullan_grup *kullan_grupAc(core::Session &session, const UserGroupOpening &opening);

} // namespace vexa::shell
