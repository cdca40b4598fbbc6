#pragma once

#include "shell/admin/usercardlists.h"

#include "core/security/passwordhash.h"
#include "framework/forms/tform1.h"

#include <memory>

class QAction;
class QLineEdit;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::shell {

/// The pages of the user card's lists, in their order.
enum class UserCardPage { YetkiKod, KasaKod, EMail, Depo, Raf, Grup };

/// "Kullanıcı Tanımları": users (`cKultip` "K", screen "0979") or groups
/// ("G", "0978") of KULLAN, edited in place, with the lists of the current
/// row under the entry items, each opening its own editor.
///
/// The password edit is never filled: SIFRE holds a hash, so an empty edit
/// keeps the stored one and a typed password is stored hashed, with its
/// date. A new user needs one; under LOGINKNT "E" it must be strict. Anyone
/// but "99" changes only the name, password, skin, mail address and
/// extension of their own row, whatever the buffer holds; "99" is never
/// deleted, and a deleted row takes its rights, code lists, desktop buttons,
/// memberships and wrong-password count with it, not its mail accounts.
/// "Kullanıcı Kilidini Kaldır" lets "99" lift the lock that wrong passwords
/// put on a user.
class Tfkullan final : public framework::TForm1, public UserCardLists
{
    Q_OBJECT

public:
    explicit Tfkullan(core::Session &session, QWidget *parent = nullptr);
    ~Tfkullan() override;

    /// The kind the card was opened for.
    QString cKultip;
    /// What a stored password's hash costs.
    core::HashCost passwordCost = core::HashCost::Interactive;

    QLineEdit *edtPassword;
    QTabWidget *PageControl2;
    QToolButton *sbRafEkle;
    QAction *mKilitKaldir;

    platform::QueryDataset &kullan() const;
    /// The list of a page (kullanh, kullanhk, qMailAccount, kullanhd,
    /// kullanhr, kullanG).
    platform::QueryDataset &detail(UserCardPage page) const;
    QWidget *page(UserCardPage page) const;
    /// A page's add button (sbYetkiYeni, sbKasaYeni, sbYeni, sbDepoYeni,
    /// sbRafYeni, sbKullanYeni).
    QToolButton *addButton(UserCardPage page) const;

    void MasterShow() override;
    void TabSheet1Show() override;
    void Detay_Refresh() override;
    Q_INVOKABLE void MailAccountRefresh() override;
    /// A new row's defaults.
    void kullanNewRecord();
    /// A page's add button: a new row of the current user or group.
    void addClick(UserCardPage page);
    /// A page's edit (double-click): the selected row.
    void editClick(UserCardPage page);
    /// "Tüm Rafları Ekle": every shelf for the current user.
    void sbRafEkleClick();
    /// "Kullanıcı Kilidini Kaldır": the current user's wrong passwords are
    /// forgotten and its lock lifted at once, on every workstation.
    void mKilitKaldirClick();

    void dSourceStateChange() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void dSetBeforeDelete() override;
    void dSetAfterCancel() override;

protected:
    void loadEntryRecord() override;
    void recordSaved() override;
    bool hasChanges() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the user card is opened: for the kind `cKultip` ("G" the groups, "K"
/// the users).
struct UserCardOpening
{
    QString cKultip{};

    static UserCardOpening fromCall(const core::OpenerCall &call);
};

/// Opens the user card (`kullanAc`) after the filter dialog (cancelled: no
/// card, nullptr): "99" sees the rows of its kind, anyone else only their
/// own row.
Tfkullan *kullanAc(core::Session &session, const UserCardOpening &opening);

} // namespace vexa::shell
