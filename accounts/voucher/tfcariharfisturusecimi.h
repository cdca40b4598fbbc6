#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QPushButton;

namespace vexa::core {
struct OpenerCall;
class Registry;
class Session;
} // namespace vexa::core

namespace vexa::accounts {

struct VoucherKind;

/// Hears the kind a chooser opened by name gave (empty: none).
using KindAnswer = std::function<void(const QString &)>;

/// "Fiş Türü Seçimi": one button per voucher kind the asking form offers,
/// 150 × 40 pixels, centred, the first 20 pixels from the top and each next
/// one 4 pixels below; the dialog is as high as the last button's bottom
/// plus 80 and stands centred over the asking form. A click chooses the
/// button's kind; Esc chooses none.
class TfcariharFisTuruSecimi final : public QDialog
{
public:
    TfcariharFisTuruSecimi(core::Session &session, QWidget *senderForm, const QList<VoucherKind> &kinds);

    QPointer<QWidget> SenderForm;
    /// The chosen kind's code; empty until one is chosen.
    QString cResMarka;
    /// The last button added (nullptr without kinds).
    QPushButton *btnLast = nullptr;

    /// The buttons of the kinds and the dialog's size and place.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    core::Session &m_session;
    QList<VoucherKind> m_kinds;
    bool m_shown = false;
};

/// Asks `senderForm`'s user for one of `kinds` modally; the chosen code, or
/// empty when the dialog was closed without one.
QString cariharFisTuruSecimiAc(core::Session &session, QWidget *senderForm, const QList<VoucherKind> &kinds);

/// What the chooser opened by name is asked: the codes `cKinds` offered (of
/// accountVoucherKinds() or bankVoucherKinds()), `cResMarka` hearing the
/// choice, over the asking form.
struct VoucherKindQuestion
{
    QStringList cKinds{};
    KindAnswer cResMarka{};
    QObject *sender = nullptr;

    static VoucherKindQuestion fromCall(const core::OpenerCall &call);
};

/// Registers the chooser under "cariharFisTuruSecimiAc", asked a
/// VoucherKindQuestion.
void registerKindChooser(core::Registry &registry);

} // namespace vexa::accounts
