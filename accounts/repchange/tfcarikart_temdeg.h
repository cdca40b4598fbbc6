#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QToolBar;

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::framework {
class TaComboEdit;
}

namespace vexa::accounts {

struct RepresentativeChange;

/// "Müşteri Temsilci Değişimi": hands the account cards of one customer
/// representative over to another, optionally only those of the special
/// codes, group codes, region, district and city typed. "Tamam" (Enter)
/// asks and changes, "Çıkış" (Esc) closes. What a change reaches and
/// writes is changeRepresentative's; the window gathers the codes, asks and
/// tells.
class Tfcarikart_temdeg : public QWidget
{
public:
    explicit Tfcarikart_temdeg(core::Session &session, QWidget *parent = nullptr);
    ~Tfcarikart_temdeg() override;

    /// The change as the edits hold it.
    RepresentativeChange change() const;
    /// "Tamam": "Farklı temsilci giriniz" for one code twice, the question,
    /// then the change, "İşlem tamamlanmıştır" and the two representative
    /// edits emptied; a failure "!!! İşlem tamamlanamadı !!!".
    void ToolButton3Click();
    /// "Çıkış": closes the window.
    void ToolButton4Click();

    QToolBar *ToolBar1;
    QAction *ToolButton3;
    QAction *ToolButton4;
    framework::TaComboEdit *Edit1;
    framework::TaComboEdit *Edit2;
    framework::TaComboEdit *Edit3;
    framework::TaComboEdit *Edit4;
    framework::TaComboEdit *Edit5;
    framework::TaComboEdit *edtGrupKod;
    framework::TaComboEdit *edtBolgeKod;
    framework::TaComboEdit *edtpOkod1;
    framework::TaComboEdit *edtpOkod2;
    framework::TaComboEdit *edtpOkod3;
    framework::TaComboEdit *edtPgrKod2;
    framework::TaComboEdit *edtPgrKod3;
    framework::TaComboEdit *edSemt;
    framework::TaComboEdit *edSehir;
    QLabel *lblNot;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    core::Session &m_session;
};

/// Registers the form class "Tfcarikart_temdeg" (menu code "3413").
void registerRepresentativeChange(core::Registry &registry);

} // namespace vexa::accounts
