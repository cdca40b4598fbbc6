#pragma once

#include "stock/packages/packagecontents.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// The page "Paket Elemanları" of a package card: the components in memory
/// (`tmpPaketEleman`), edited while the card is, their shares and the two
/// totals. The card's save checks and writes them (packagecontents.h).
class PackagePage final : public QWidget
{
public:
    /// `currency` gives the package card's sales currency (SATPCNS);
    /// `salesPrices` and `purchasePrices` are the card window's price rights.
    PackagePage(core::Session &session, std::function<QString()> currency, bool salesPrices, bool purchasePrices,
                QWidget *parent = nullptr);

    /// Data2Temp2: the rows of `package` as stored.
    void load(const QString &package);
    /// The code the rows belong to; the card's code once it has one.
    void setPackage(const QString &package);
    const QString &package() const { return m_package; }
    void setEditable(bool editable);
    QList<PackageRow> &rows() { return m_rows; }
    /// Makes row `row` current.
    void focusRow(int row);

    QWidget *top;
    QTableWidget *gridPaketEleman;
    QLabel *lblToplamFiyat;
    QLabel *lblToplamAlisFiyat;
    QPushButton *btnSatirIptal;
    QPushButton *btnStokKartAc;
    QPushButton *btnYukari;
    QPushButton *btnAsagi;

    /// A new row at the end (refused while the card has no code).
    void newRow();
    void SatirIptalClick();
    void StokKartAcClick();
    void KayitTasi(RowMove move);
    /// The ellipsis of ALTSTOKKOD: the stock lookup, its choice put into the row.
    void chooseComponent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// PaketOranlari with the totals' labels and the grid shown again.
    void PaketOranlari();
    void showRows(int current);
    void cellEdited(int row, int column);

    core::Session &m_session;
    std::function<QString()> m_currency;
    QString m_package;
    QList<PackageRow> m_rows;
    bool m_editable = false;
    /// Suppresses the cell events while the grid is filled.
    bool m_noChange = false;
};

} // namespace vexa::stock
