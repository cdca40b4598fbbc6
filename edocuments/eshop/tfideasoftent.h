#pragma once

#include "framework/forms/tfbaseform.h"

#include <QString>

class QAction;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::edocuments {

/// "İdeasoft Aktarım": triggers the e-shop bridge's transfers for the
/// firm's code (`VEXACRMFKOD`), one call a button, the outcome of the last
/// one in the memo and every one in the month's log. The bridge does the
/// work; the window only asks and reports (eshop/ideasofttransfer.h).
class Tfideasoftent final : public framework::TfBaseForm
{
public:
    explicit Tfideasoftent(core::Session &session, QWidget *parent = nullptr);

    /// "0" interactive, or the tag of one transfer ("SB", "SK", "SI") that
    /// runs at the opening, after which the window closes.
    QString cfnTip = QStringLiteral("0");
    QString cfKodu;

    /// The opening: the firm code (interactively the parameter's), and the
    /// one transfer of a mode. False when the window is to close.
    bool MasterShow();

    void Button1Click() { sbAktar(); }
    void Button2Click() { skAktar(); }
    void Button3Click() { siAktar(); }
    /// Stock balances, stock cards, orders.
    void sbAktar() { aktar(QStringLiteral("SB")); }
    void skAktar() { aktar(QStringLiteral("SK")); }
    void siAktar() { aktar(QStringLiteral("SI")); }

    QToolBar *ToolBar1;
    QAction *tbCikis;
    QPushButton *Button1, *Button2, *Button3;
    QPlainTextEdit *Memo1;

private:
    void aktar(const QString &tag);
};

/// How the bridge's window is opened (`ideasoftentAc`).
struct EShopOpening
{
    QString cfnTip = QStringLiteral("0");
    QString cfKodu{};

    static EShopOpening fromCall(const core::OpenerCall &call);
};

/// Opens the bridge's window; nullptr when it closed at once (no firm code,
/// or the one transfer of a mode ran).
Tfideasoftent *ideasoftentAc(core::Session &session, const EShopOpening &opening);

} // namespace vexa::edocuments
