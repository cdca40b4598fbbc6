#pragma once

#include "stock/lines/deliverycheck.h"

#include <QDialog>
#include <functional>
#include <memory>

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class DataGrid;
class GridLevel;
class TaCalcEdit;
class TaComboEdit;
} // namespace vexa::framework

namespace vexa::stock {

/// "Ürün Teslim  Kontrol": the delivery check of a document's lines
/// (DeliveryCheck) in a modal window. A barcode or a stock code with a
/// quantity is added ("Ekle", Enter in the quantity) or taken back
/// ("Çıkar"); "Tamam" closes with OK once no line has more than it needs,
/// and the caller takes the list back (FdSet2); any other way out asks
/// first.
class Tfsiparis_teslimat final : public QDialog
{
public:
    Tfsiparis_teslimat(core::Session &session, const platform::Dataset &FdSet, DeliveryCaller FcGelYer,
                       QWidget *parent = nullptr);
    ~Tfsiparis_teslimat() override;

    /// The checked list, which the caller reads after OK.
    const platform::Dataset &FdSet2() const;
    DeliveryCheck &check();

    void Button1Click();
    void Button2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void Edit1KeyDown();
    void Edit2KeyDown();

    QLineEdit *Edit1;
    framework::TaComboEdit *Edit2;
    framework::TaCalcEdit *aCalcEdit2;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *ToolButton3;
    QPushButton *ToolButton4;
    framework::DataGrid *cxGrid1;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void isle(DeliveryCheck::Change change);

    core::Session &m_session;
    DeliveryCheck m_check;
    std::unique_ptr<framework::GridLevel> m_level;
    bool m_finished = false;
};

/// Shows the delivery check of `lines` modally over `parent`; on OK hands
/// the checked list to `taken`.
void siparis_teslimatAc(core::Session &session, const platform::Dataset &lines, DeliveryCaller caller, QWidget *parent,
                        const std::function<void(const platform::Dataset &FdSet2)> &taken);

} // namespace vexa::stock
