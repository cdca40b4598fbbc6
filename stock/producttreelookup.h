#pragma once

#include "framework/lookups/lookuprequest.h"

#include "framework/lookups/lookupwindow.h"
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class QueryDataset;
}
namespace vexa::framework {
class DataTree;
}

namespace vexa::stock {

/// The product tree (STOKAGAC) as the lookup of the lookup table
/// "XSTOKAGAC": the nodes by UREFNO and USTUREFNO in SIRANO order, each
/// with its stock's kind. Only a node with a stock code can be confirmed;
/// the result is that code. Nothing chosen: none.
framework::LookupResult StokAgacListe(core::Session &session, platform::Database &db);

/// The product tree's window. Everything is prepared on construction, so
/// that a test can drive it without running it modally.
class Tfu4liststokagac : public framework::LookupWindow
{
public:
    Tfu4liststokagac(core::Session &session, platform::Database &db, QWidget *parent = nullptr);
    ~Tfu4liststokagac() override;

    /// STOKKOD of the current node (empty without one).
    QString currentStockCode() const;
    const platform::QueryDataset &qry() const;

    framework::DataTree *cxStokAgac;
    QLineEdit *aramatext;
    /// The one search field "Stok Kodu".
    QComboBox *indfields;
    QPushButton *BitBtn3;
    QPushButton *BitBtn4;

    /// "Tamam": refuses a node without a stock code with a warning.
    void BitBtn3Click();
    /// A double click closes only on a node with a stock code.
    void cxStokAgacDblClick();
    void aramatextChange();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
