#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa::framework {
class TaComboEdit;
}

namespace vexa::stock {

struct PriceLookup;
enum class LookupBy;

/// "Stok Fiyat Bilgisi": the counter's price look-up of one item by code or
/// barcode (StokAra) with its picture. It only reads.
class TfStokFiyat final : public framework::TfBaseForm
{
public:
    explicit TfStokFiyat(core::Session &session, QWidget *parent = nullptr);
    ~TfStokFiyat() override;

    /// Names the local-currency price after the session's currency.
    void mastershow();
    /// Looks up `cStok` ("S" a code, "B" a barcode) and shows the answer.
    void StokAra(LookupBy cTip, const QString &cStok);
    const PriceLookup &found() const;

    void Button1Click();
    void Button3Click();
    /// "Stok Kart (F8)": the card of the item shown, on its entry page.
    void Button2Click();

    /// The code, a lookup on the stock cards (F6).
    framework::TaComboEdit *Edit1;
    QLineEdit *Edit10;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QLineEdit *Edit5;
    QLineEdit *Edit6;
    QLineEdit *Edit7;
    QLineEdit *Edit8;
    QLineEdit *Edit9;
    QLabel *Label7;
    QLabel *Image1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QAction *ToolButton8;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the price look-up (`stokfiyatAc`, menu "130106").
TfStokFiyat *stokfiyatAc(core::Session &session);

} // namespace vexa::stock
