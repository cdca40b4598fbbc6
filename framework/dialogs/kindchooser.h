#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QPushButton;

namespace vexa::core {
class Session;
} // namespace vexa::core

namespace vexa::framework {

/// One button of a kind chooser: the kind's code (the button's hint) and
/// its caption, with its accelerator.
struct KindButton
{
    QString code;
    QString caption;
};

/// "Fiş Türü Seçimi": one button per kind the asking form offers, 150 × 40
/// pixels, centred, the first 20 pixels from the top and each next one 4
/// pixels below; the dialog is as high as the last button's bottom plus 80
/// and stands centred over the asking form. A click chooses the button's
/// kind; Esc chooses none.
class KindChooser : public QDialog
{
public:
    KindChooser(core::Session &session, QWidget *senderForm, const QList<KindButton> &kinds);

    QPointer<QWidget> SenderForm;
    /// The chosen kind's code; empty until one is chosen.
    QString cResMarka;
    /// The last button added (nullptr without kinds).
    QPushButton *btnLast = nullptr;

    /// The buttons of the kinds and the dialog's size and place.
    void FormShow();

    /// Shows the dialog modally; the chosen code, or empty when it was
    /// closed without one.
    QString choose();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    core::Session &m_session;
    QList<KindButton> m_kinds;
    bool m_shown = false;
};

} // namespace vexa::framework
