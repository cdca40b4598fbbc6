#pragma once

#include "accounts/card/accountcardrefresh.h"
#include "accounts/card/accountcardwatcher.h"
#include "framework/definitions/addresslistowner.h"
#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

class QAction;
#include <memory>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::accounts {

class AccountCardPages;
class AccountCardService;
class AccountDetailLists;
class AccountSideLists;
class SideListEditing;
enum class ActivityButton;
enum class CardMenuItem;
enum class DetailList;
enum class SideList;
struct CardContext;
struct DetailOpening;

/// The account card of every kind (KART): the kind (`FcCKP`) chooses the
/// screen, the module right and the list. A code typed with a final "-" is
/// numbered; a new card starts from the firm's defaults (a contact person
/// from its parent's address); a save runs the card's checks and questions
/// before its transaction and writes the side lists and the audit stamps in
/// it; a deletion is guarded by every table that still holds the account
/// and takes the account's own rows with it. Closing tells the window that
/// opened the card when that is an AccountCardWatcher.
///
/// Beside its fields the card shows what the firm knows of the account:
/// entry pages of further screens and the control questions, and under
/// them the account's lists (AccountCardPages), which follow the record on
/// the entry page. Rows are opened and created through their owners'
/// openers with the card as sender; those forms re-read the one list they
/// came from through AccountCardRefresh when they close.
///
/// Its menu "İşlemler" opens the account's notes, statement, movements and
/// the lists of other subsystems, and converts a card of a kind into a
/// customer's and back through the whole save; the activity page's buttons
/// report the activities, write a fax activity and hand the account and its
/// contacts to the SMS and mail windows; a right click on the list shows
/// the balance of the account under the cursor.
class Tfcarikart2 final : public framework::TfBaseFormDBM,
                          public AccountCardRefresh,
                          public AccountCardWatcher,
                          public framework::AddressListOwner
{
public:
    explicit Tfcarikart2(core::Session &session, QWidget *parent = nullptr);
    ~Tfcarikart2() override;

    QString FcCKP;
    /// The code of a new card opened for a missing code.
    QString FDefDeger;
    /// The parent account of a new contact person.
    QString FcUstKodu;
    QPointer<QObject> FSenderForm;

    /// The numbering's longest code (CAR_NO), 0 for none.
    int nCarNo() const;
    /// The card's rules; valid from MasterShow on.
    AccountCardService &service() const;
    /// tmpKartSoru, tmpKartSektor, tmpKartPazUrun; valid from MasterShow on.
    AccountSideLists &sideLists() const;
    /// The pages and lists; valid from MasterShow on.
    AccountCardPages &pages() const;
    AccountDetailLists &detailLists() const;
    SideListEditing &sideListEditing() const;

    // AccountCardRefresh
    void Sikayet_Refresh(double refno) override;
    void Aktivite_Refresh() override;
    void Kisiler_Refresh(const QString &firma) override;
    void Adresler_Refresh() override;
    void CarikartRL_Refresh() override;
    void Kisit_Refresh() override;
    void Teklif_Refresh() override;
    void Firsat_Refresh() override;
    void Siparis_Refresh() override;
    void uyari_refresh() override;
    void belge_refresh() override;
    void digertelefon_refresh() override;
    void Detay_Refresh() override;
    // A contact card opened from this one has closed.
    void accountCardClosed(const QString &kodu, const QString &firma) override;
    void locateAddress(const QString &adresKod) override;

    /// A list's new-row button: its owner's opener for this account; nothing
    /// while the card itself is a new record.
    void newDetailRow(DetailList list);
    /// A list's double click or open button.
    void openDetailRow(DetailList list);
    /// "Telefon Sil" and Ctrl+Del on the further phones.
    void sbkarttelsilClick();
    /// "İlgili Cari Kart": the related account's card in its kind.
    void IlgiliCariKartClick();
    /// "Satır iptal" and Ctrl+Del on a side list.
    void sideRowDelete(SideList list);
    /// F6 or the "..." button on a side list's code column.
    void sideCodeChoose(SideList list, const QString &column);
    /// The menu's item of `item`.
    QAction *menuItem(CardMenuItem item) const;
    /// An item of the menu "İşlemler".
    void cardMenuClick(CardMenuItem item);
    /// "Notlar": the account's note, on a stored card with a code.
    void NotlarClick();
    /// A kind conversion: "Önce kaydetmelisiniz" while the card holds
    /// changes or is new, the question, then the kind changed and the card
    /// saved through its whole save; back to the list (or closed when the
    /// list is hidden). A refused save keeps the card with its old kind.
    void kindConversionClick(CardMenuItem item);
    /// The activity page's buttons.
    void activityClick(ActivityButton button);
    void sbAktiviteRapClick();
    void sbSMSGonderClick();
    void sbFaxEkleClick();
    void sbEmailEkleClick();
    /// The right click on the list: the balance of the account at its cursor.
    void DBGrid1ContextMenu();
    /// Leaving a contact-person edit (YETKILI, IYETKILI, SYETKILI).
    void YetkiliOnExit(QWidget *edit);
    void TabSheet1Show() override;
    void dSourceStateChange() override;
    void FormResize() override;

    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
    void dSetBeforeDeleteCheck() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDelete() override;
    void dSetAfterCancel() override;
    void dSourceDataChange(const platform::Field *field) override;
    /// Inside the save's transaction: side lists, stamps, transfer marks.
    void dSetBeforePost();
    void dSetNewRecord();
    void kartKODUChange();

protected:
    void loadEntryRecord() override;
    void controlKeyDown(QWidget &control, QKeyEvent &key, bool &consumed) override;

private:
    /// The card's code, empty without a record.
    QString cardCode() const;
    CardContext cardContext() const;
    /// MasterShow's pages: their screens, the contact edits' checks, what
    /// the kind and the rights show, and the lists of a card opened alone.
    void showPages();
    void updateNoteIcon();
    void openDetail(const DetailOpening &opening);

    struct Private;
    std::unique_ptr<Private> d;
};

/// How the account card is opened.
struct AccountCardOpening
{
    /// The kind letter; it chooses screen, right, list and filter title.
    QString cCKP = QStringLiteral("K");
    bool lsorgu = false;
    bool lyeni = false;
    /// The list shows only cards of the kind.
    bool lCkpFiltre = false;
    platform::SqlCondition csorgu{};
    /// "1": the entry page of the first card under the condition, the list
    /// hidden; none there (or none the user may see): "Kod bulunamadı".
    QString cActivePage{};
    QString cDefDeger{};
    QString cUstKodu{};
    QObject *SenderForm = nullptr;

    /// A call without `cCKP` gives an empty kind.
    static AccountCardOpening fromCall(const core::OpenerCall &call);
};

/// Opens the account card (`carikart2Ac`): the kind's condition and the
/// user's authorisation codes join `csorgu`; with `lsorgu` the filter
/// dialog comes first (cancelled: nullptr). nullptr as well when page "1"
/// finds no card.
Tfcarikart2 *carikart2Ac(core::Session &session, const AccountCardOpening &opening);

} // namespace vexa::accounts
