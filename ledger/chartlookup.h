#pragma once

#include "framework/lookups/lookuprequest.h"

#include "framework/lookups/lookupwindow.h"
#include <memory>

class QComboBox;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class QueryDataset;
}
namespace vexa::framework {
class DataGrid;
class DataTree;
class GridLevel;
}

namespace vexa::ledger {

/// Which accounts the chart-of-accounts lookup lets the user confirm; the
/// callers pass the mode as the lookup's list code.
enum class AccountSelection {
    /// Any other code: any account, a parent account too.
    Any,
    /// "2": a leaf account.
    Leaf,
    /// "0": a leaf account of the cash group (the first three characters of
    /// parameter MUH_KASAKODU).
    CashLeaf,
    /// "1": a leaf account outside the cash group.
    NonCashLeaf,
};

AccountSelection accountSelection(const QString &mode);

/// Why an account cannot be confirmed, as the warning shown; empty text
/// when it can. The checks run in order: a blank code, then the leaf test
/// of every mode but Any, then the cash group of the cash modes, which
/// compares the first three characters of `code` and of `cashCode`.
QString accountRefusal(AccountSelection selection, const QString &code, bool leaf, const QString &cashCode);

/// The chart-of-accounts lookup of the lookup table "MHHESAPPLAN": the
/// active accounts as a tree by HESAPKODU and USTHESAPKODU, or every
/// account as a list by name; with parameter MUH_F6B "Evet" the tree shows
/// the accounts' amounts. The result is HESAPKODU of the confirmed account;
/// nothing chosen: none.
framework::LookupResult HesapPlaniListe(core::Session &session, AccountSelection selection,
                                        const QString &searchText, platform::Database &db);

/// The chart-of-accounts window. Everything is prepared on construction,
/// so that a test can drive it without running it modally.
class TfmhHesapList : public framework::LookupWindow
{
public:
    TfmhHesapList(core::Session &session, platform::Database &db, AccountSelection selection,
                  const QString &searchText, QWidget *parent = nullptr);
    ~TfmhHesapList() override;

    /// HESAPKODU of the current row (empty without one).
    QString currentAccount() const;
    const platform::QueryDataset &qry() const;
    framework::GridLevel &gridLevel() const;

    QToolButton *Button_OK;
    QToolButton *Button_Cancel;
    /// The tree page and the grid page; the chosen search field picks one.
    QStackedWidget *pages;
    framework::DataTree *cxHesapList;
    framework::DataGrid *cxGrid1;
    QLineEdit *aramatext;
    /// "Hesap Kodu" (the tree) and "Hesap Adı" (the list by name); each
    /// item's data is its field.
    QComboBox *indfields;

    /// Confirms the current account unless the selection mode refuses it.
    void Button_OKClick();
    void indfieldsSelect();
    void aramatextChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::ledger
