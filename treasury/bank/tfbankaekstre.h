#pragma once

#include <QDialog>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace vexa::core {
class Session;
struct OpenerCall;
}

namespace vexa::treasury {

struct BankStatementRange;

/// "Banka Hesap Ekstresi": the account codes, the period and the bank of
/// the statement; "    Tamam    " (Enter) shows it, "Çıkış" (Esc) closes.
class Tfbankaekstre final : public QDialog
{
public:
    Tfbankaekstre(core::Session &session, const QString &bankCode, QWidget *parent = nullptr);

    QLineEdit *edFromKod;
    QLineEdit *edToKod;
    QDateTimeEdit *edTarih1;
    QDateTimeEdit *edTarih2;
    QLineEdit *edBanka;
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
