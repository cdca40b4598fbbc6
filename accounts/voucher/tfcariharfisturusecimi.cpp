#include "accounts/voucher/tfcariharfisturusecimi.h"

#include "accounts/voucher/voucherkinds.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "framework/forms/tfbaseform.h"

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

constexpr int ButtonWidth = 150;
constexpr int ButtonHeight = 40;
constexpr int FirstTop = 20;
constexpr int Gap = 4;
constexpr int BottomMargin = 80;

/// Grey while the button waits, bold black while it has the focus.
void showFocus(QPushButton &button, bool focused)
{
    QFont font = button.font();
    font.setBold(focused);
    button.setFont(font);
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, focused ? Qt::black : Qt::gray);
    button.setPalette(palette);
}

} // namespace

TfcariharFisTuruSecimi::TfcariharFisTuruSecimi(core::Session &session, QWidget *senderForm,
                                               const QList<VoucherKind> &kinds)
    : QDialog(senderForm)
    , SenderForm(senderForm)
    , m_session(session)
    , m_kinds(kinds)
{
    setObjectName(QStringLiteral("fcariharFisTuruSecimi"));
    setWindowTitle(QStringLiteral("Fiş Türü Seçimi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(313, 449);
}

void TfcariharFisTuruSecimi::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfcariharFisTuruSecimi::FormShow()
{
    cResMarka.clear();
    framework::paintInContentColour(m_session, *this);
    for (const VoucherKind &kind : std::as_const(m_kinds)) {
        const VoucherKind *k = &kind;
        auto *button = new QPushButton(k->caption, this);
        button->setObjectName(QStringLiteral("btn") + k->code);
        button->setToolTip(k->code);
        const int top = btnLast ? btnLast->geometry().bottom() + 1 + Gap : FirstTop;
        button->setGeometry((width() - ButtonWidth) / 2, top, ButtonWidth, ButtonHeight);
        button->setAutoDefault(false);
        // The focus follows the mouse.
        button->setAttribute(Qt::WA_Hover);
        button->installEventFilter(this);
        showFocus(*button, false);
        connect(button, &QPushButton::clicked, this, [this, code = k->code] {
            cResMarka = code;
            accept();
        });
        button->show();
        btnLast = button;
    }
    if (btnLast)
        setFixedHeight(btnLast->geometry().bottom() + 1 + BottomMargin);
    if (SenderForm) {
        const QRect sender = SenderForm->geometry();
        const QPoint origin = SenderForm->isWindow() ? sender.topLeft() : SenderForm->mapToGlobal(QPoint(0, 0));
        move(origin.x() + sender.width() / 2 - width() / 2, origin.y() + sender.height() / 2 - height() / 2);
    }
}

bool TfcariharFisTuruSecimi::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *button = qobject_cast<QPushButton *>(watched)) {
        switch (event->type()) {
        case QEvent::Enter:
            button->setFocus(Qt::MouseFocusReason);
            break;
        case QEvent::FocusIn:
            showFocus(*button, true);
            break;
        case QEvent::FocusOut:
            showFocus(*button, false);
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString cariharFisTuruSecimiAc(core::Session &session, QWidget *senderForm, const QList<VoucherKind> &kinds)
{
    TfcariharFisTuruSecimi dialog(session, senderForm, kinds);
    return dialog.exec() == QDialog::Accepted ? dialog.cResMarka : QString();
}

VoucherKindQuestion VoucherKindQuestion::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(VoucherKindQuestion{
        .cKinds = a.list(u"cKinds"_s), .cResMarka = a.value<KindAnswer>(u"cResMarka"_s), .sender = call.sender});
}

void registerKindChooser(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(
        QStringLiteral("cariharFisTuruSecimiAc"), [](const core::OpenerCall &c) {
            const VoucherKindQuestion question = VoucherKindQuestion::fromCall(c);
            QList<VoucherKind> kinds;
            for (const QString &code : question.cKinds)
                if (const VoucherKind *k = voucherKind(code))
                    kinds << *k;
            const QString chosen = cariharFisTuruSecimiAc(c.session, qobject_cast<QWidget *>(question.sender), kinds);
            if (question.cResMarka)
                question.cResMarka(chosen);
        });
}

} // namespace vexa::accounts
