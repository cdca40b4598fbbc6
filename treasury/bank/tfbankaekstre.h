#pragma once

#include <QDialog>

class QDateTimeEdit;
class QPushButton;

namespace vexa::framework {
class TaComboEdit;
}

namespace vexa::core {
class Session;
struct OpenerCall;
}

namespace vexa::treasury {

struct BankStatementRange;

/// "Banka Hesap Ekstresi": the account codes, the period and the bank of
/// the statement, the codes with their lookups ("...", F6) on the accounts
/// and the bank cards; "    Tamam    " (Enter) shows it, "Çıkış" (Esc)
/// closes.
class Tfbankaekstre final : public QDialog
{
public:
    Tfbankaekstre(core::Session &session, const QString &bankCode, QWidget *parent = nullptr);

    framework::TaComboEdit *edFromKod;
    framework::TaComboEdit *edToKod;
    QDateTimeEdit *edTarih1;
    QDateTimeEdit *edTarih2;
    framework::TaComboEdit *edBanka;
    QPushButton *btnTamam;
    QPushButton *btnCikis;

    /// The ranges as typed: the period from the start of its first day to
    /// the end of its last.
    BankStatementRange range() const;
    void btnTamamClick();

private:
    core::Session &m_session;
};

/// `bankasekstreAc` (`cBanka_Kodu` proposed): the dialog, shown modally.
void bankasekstreAc(const core::OpenerCall &call);

} // namespace vexa::treasury
