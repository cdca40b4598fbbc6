#pragma once

#include "core/openers/plainopening.h"
#include "framework/forms/tfbaseformdbm.h"

#include <memory>

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

class TDokYonet;

/// The document-tracking card ("Evrak Takibi"): the firm's incoming and
/// outgoing papers (EVRAKT), each with its date, time, account, subject and
/// document number, and its scanned files on the page "Döküman Yönetimi".
/// A number typed as a prefix ("2015-") completes itself; a number another
/// paper carries is refused when saving ("Aynı evrak no mevcut"), tested in
/// the save's transaction under the table's numbering lock; deleting a paper
/// deletes its document rows (the files stay) and logs the deletion.
class Tfevrakt final : public TfBaseFormDBM
{
public:
    explicit Tfevrakt(core::Session &session, QWidget *parent = nullptr);
    ~Tfevrakt() override;

    void MasterShow() override;
    void TabSheet1Show() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;
    /// The period of the paper's date and the required fields.
    void dSetBeforePostCheck() override;
    /// Inside the save's transaction: who stored or changed the paper when.
    /// (The number's uniqueness is tested first in that transaction, under
    /// EVRAKT's numbering lock.)
    void dSetBeforePost();
    /// A new paper's key, the working date and the time of day.
    void dSetNewRecord();
    /// Completes a typed prefix of the document number; a number that
    /// cannot be had is reported and the typed prefix stays.
    void EVRAKNOChange();

    QWidget *TabRecInfo;
    QWidget *TabBelge;
    TDokYonet *DokYonet1;
    /// The accounts, which give the paper's account its name (FIRMA).
    platform::QueryDataset &kart() const;

private:
    void showAccountName();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the card (`evraktAc`): with `lsorgu` the filter dialog of EVRAKT
/// ("Evrak Takibi") first (cancelled: no card, nullptr); `lyeni` a new
/// paper, `csorgu` the condition of every list, `cActivePage` "1" the entry
/// page alone.
Tfevrakt *evraktAc(core::Session &session, const core::PlainOpening &opening);

/// The papers of one account ("Gelen/Giden Evrak Takibi" of the account
/// card): the card listing only that account's; nullptr and nothing opened
/// for an account without a code.
Tfevrakt *evraktAcCari(core::Session &session, const QString &kodu);

} // namespace vexa::framework
