#pragma once

#include <QWidget>

#include <QString>

#include <array>

class QLineEdit;
class QPushButton;

namespace vexa::core {
class Session;
struct OpenerCall;
} // namespace vexa::core

namespace vexa::stock {

/// "Koli Etiketi": numbered box labels of a slip, its three titles on
/// every label and "KOLİ SAYISI N/i" on the i-th of N (barcodelabels.h).
class Tfstokkolietiket final : public QWidget
{
public:
    explicit Tfstokkolietiket(core::Session &session, QWidget *parent = nullptr);

    /// "     Liste     ": the labels in the preview.
    void btnListeClick();
    void btnCikisClick();

    std::array<QLineEdit *, 3> edtBaslik{};
    QLineEdit *edtKopya;
    QPushButton *btnListe;
    QPushButton *btnCikis;

private:
    core::Session &m_session;
};

/// How the box-label window is opened: its three titles (the slip's
/// account code, an address, the document number).
struct BoxLabelOpening
{
    QString cBaslik1{};
    QString cBaslik2{};
    QString cBaslik3{};

    static BoxLabelOpening fromCall(const core::OpenerCall &call);
};

/// Opens the box-label window with the three titles (`stokkolietiketAc`).
Tfstokkolietiket *stokkolietiketAc(core::Session &session, const BoxLabelOpening &opening);

} // namespace vexa::stock
