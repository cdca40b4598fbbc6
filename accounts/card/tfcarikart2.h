#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>
#include <memory>

namespace vexa::accounts {

class AccountCardService;
class AccountSideLists;

/// The account card of every kind (KART): the kind (`FcCKP`) chooses the
/// screen, the module right and the list. A code typed with a final "-" is
/// numbered; a new card starts from the firm's defaults (a contact person
/// from its parent's address); a save runs the card's checks and questions
/// before its transaction and writes the side lists and the audit stamps in
/// it; a deletion is guarded by every table that still holds the account
/// and takes the account's own rows with it. Closing tells the window that
/// opened the card when that is an AccountCardWatcher.
class Tfcarikart2 final : public framework::TfBaseFormDBM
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

private:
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
};

/// Opens the account card (`carikart2Ac`): the kind's condition and the
/// user's authorisation codes join `csorgu`; with `lsorgu` the filter
/// dialog comes first (cancelled: nullptr). nullptr as well when page "1"
/// finds no card.
Tfcarikart2 *carikart2Ac(core::Session &session, const AccountCardOpening &opening);

} // namespace vexa::accounts
