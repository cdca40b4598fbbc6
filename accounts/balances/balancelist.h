#pragma once

#include "framework/forms/liststatement.h"

#include <QStringList>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::accounts {

struct BalanceConditions;

/// The order of the account balance list.
enum class BalanceOrder {
    /// "Borç Bakiye": the largest debit balance first.
    DebitBalance,
    /// "Cari kodu".
    Code,
};

/// The account balance list's statement: one row per account the
/// conditions select, with its card's KODU, FIRMA, CEPTEL, TELEFON,
/// TEMSILCI, TAHRENK, TAHACIKLAMA, ADRES, SEMT, ILCE, SEHIR and CKP, the
/// sums of TUTARTL of its credit and debit movements (ATUTARTL, BTUTARTL)
/// and its balance as the pair ABAKIYE, BBAKIYE. A group condition comes
/// only when one applies; "Borç/Alacak" lets a zero balance pass. Ties of
/// the debit balance are ordered by KODU.
framework::SqlStatement balanceListStatement(core::Session &session, const BalanceConditions &conditions,
                                             BalanceOrder order);

/// The collections desk's working list ("Cari Bakiye Listesi"): the rows
/// of balanceListStatement copied into memory (dxBakiye, with DEGISTI, " "
/// or "E" for a row whose note or category the user changed), and the
/// notes and categories written back to the cards. A note or category
/// is written only where the card still holds what the listing read; a
/// card another user changed in the meantime is left as it is and its row
/// stays marked.
class BalanceList
{
public:
    explicit BalanceList(core::Session &session);
    ~BalanceList();

    /// dxBakiye: what the grid and the reports show.
    platform::MemoryDataset &rows() const;

    /// The listing: the rows replace those of the last one, with no change
    /// pending; the first row is current.
    void load(const BalanceConditions &conditions, BalanceOrder order);

    /// A note or category was changed and not yet saved (ldegisti).
    bool isChanged() const;
    /// KategoriUpd: the current row's TAHRENK := `code`, marked.
    void setCategory(const QString &code);
    /// The current row's TAHACIKLAMA := `note`, marked.
    void setNote(const QString &note);
    /// The unsaved changes are given up: nothing is pending any more.
    void forgetChanges();

    /// "Kaydet": writes the note and category of every marked row, in list
    /// order, in one transaction, each with its card's history row "U".
    /// First the UPD right of the module of every marked card's kind
    /// (refused: "Bu bölüm için yetkiniz yok", nothing written, Abort). A
    /// written row loses its mark; a card changed since the listing is not
    /// written and its code is returned, its row kept marked. A failure
    /// writes nothing and changes no row.
    QStringList save();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
