#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::ledger {

struct CostCentreStatementRange;

/// "Masraf Merkezi Ekstresi" of one cost centre: the dates ("Tarih", the
/// working year), the accounts ("Hesap Kodu", lookups on the chart) and
/// "Özel Fişler Görünsün"; "Tamam" previews "muh_Masraf_Ekstre", "Çıkış"
/// closes.
class TfMasrafEkstresi final : public QDialog
{
public:
    TfMasrafEkstresi(core::Session &session, const QString &costCentre, QWidget *parent = nullptr);

    /// The range as typed: the dates from the start of the first day to the
    /// end of the last.
    CostCentreStatementRange range() const;
    void btnTamamClick();

    framework::TaDateEdit *dtTarih1;
    framework::TaDateEdit *dtTarih2;
    framework::TaComboEdit *edFromKod;
    framework::TaComboEdit *edToKod;
    QCheckBox *cbOzel;
    QPushButton *btnTamam;
    QPushButton *btnCikis;

private:
    core::Session &m_session;
    QString m_costCentre;
};

} // namespace vexa::ledger
