/*
 * Shows the login dialog and passes its three entries to FirmLogin, which decides the attempt; the
 * dialog then closes or places the focus. FirmLogin calls back into the form for the alias details
 * and the new password, so logIn can run nested dialogs before it returns. The combo boxes mirror
 * FirmLogin's lists and have to be refilled with fillLists after logIn or readLists. Keys reach
 * FormKeyDown through the event filter on the entries or through the dialog's own keyPressEvent.
 */
#include "shell/login/tloginform.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "shell/login/firmcreation.h"
#include "shell/login/tfaliasgir.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace vexa::shell {

namespace {

/// Waits with the dialog drawn but deaf to the keyboard and mouse, so a
/// second attempt cannot start before the first one's answer.
void waitDrawn(std::chrono::milliseconds duration)
{
    // Painting and timers go on during the wait, and the timer ends the loop.
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Editable, so a name missing from the list can be typed; NoInsert keeps Enter from adding the
// typed text, as the items come from FirmLogin's lists.
QComboBox *entryBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

TLoginForm::TLoginForm(core::Session &session, QWidget *parent, FirmLogin::Pause pause)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_login(std::make_unique<FirmLogin>(session, pause ? std::move(pause) : FirmLogin::Pause(waitDrawn)))
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("Kullanıcı Bilgileri"));
    // In place of a background picture.
    setStyleSheet(QStringLiteral("QDialog#LoginForm { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                 "stop:0 #1d3557, stop:1 #457b9d); }"));

    // Both callbacks capture this; the form owns m_login, so they do not outlive it.
    m_login->setAliasQuestion([this](const FirmAlias &proposal) { return alias_gir(proposal); });
    m_login->setNewPasswordQuestion([this] { return yeni_sifre(); });

    edtFirma = entryBox(this, "edtFirma");
    edtUserName = entryBox(this, "edtUserName");
    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    edtPassWord->setEchoMode(QLineEdit::Password);
    edtPassWord->setPlaceholderText(QStringLiteral("Şifre giriniz"));
    BtnTamam = new QPushButton(QStringLiteral("Oturum Aç"), this);
    BtnTamam->setObjectName(QStringLiteral("BtnTamam"));
    // Enter belongs to FormKeyDown; as an auto-default button this one could also be pressed by
    // QDialog.
    BtnTamam->setAutoDefault(false);
    connect(BtnTamam, &QPushButton::clicked, this, &TLoginForm::BtnTamamClick);
    // The dialog sees the keys of its entries first.
    for (QWidget *entry : {static_cast<QWidget *>(edtFirma->lineEdit()), static_cast<QWidget *>(edtUserName->lineEdit()),
                           static_cast<QWidget *>(edtPassWord), static_cast<QWidget *>(BtnTamam)})
        entry->installEventFilter(this);

    lblFirma = new QLabel(QStringLiteral("Firma"), this);
    lblFirma->setObjectName(QStringLiteral("lblFirma"));
    lblUserName = new QLabel(QStringLiteral("Kullanıcı"), this);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    lblPassword = new QLabel(QStringLiteral("Şifre"), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(28, 28, 28, 24);
    layout->setVerticalSpacing(10);
    layout->setColumnStretch(1, 1);
    layout->addWidget(lblFirma, 0, 0);
    layout->addWidget(edtFirma, 0, 1);
    layout->addWidget(lblUserName, 1, 0);
    layout->addWidget(edtUserName, 1, 1);
    layout->addWidget(lblPassword, 2, 0);
    layout->addWidget(edtPassWord, 2, 1);
    layout->addWidget(BtnTamam, 3, 1, Qt::AlignRight);
    setFixedSize(380, 200);
}

TLoginForm::~TLoginForm() = default;

void TLoginForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Not when the window system shows the dialog again, which would replace what the user has
    // typed.
    if (!event->spontaneous())
        FormShow();
}

void TLoginForm::FormShow()
{
    for (QLabel *label : {lblFirma, lblUserName, lblPassword})
        label->setStyleSheet(QStringLiteral("color: white;"));
    // Filling comes first: fillLists puts the old texts back, and selecting the first items then
    // overwrites them with the first alias and the last used user code.
    fillLists();
    edtUserName->setCurrentIndex(edtUserName->count() > 0 ? 0 : -1);
    edtFirma->setCurrentIndex(edtFirma->count() > 0 ? 0 : -1);
    // The frame's size includes the title bar, and the available geometry leaves out areas such as
    // a taskbar.
    if (const QScreen *desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
    // Firm and user are already proposed from the lists, so typing starts at the password.
    edtPassWord->setFocus(Qt::OtherFocusReason);
}

void TLoginForm::fillLists()
{
    // clear empties the editable text as well, so both texts are kept and put back; a refused
    // attempt leaves the user's typing in place.
    const QString firm = edtFirma->currentText();
    const QString user = edtUserName->currentText();
    edtFirma->clear();
    edtFirma->addItems(m_login->visibleAliases());
    edtFirma->setEditText(firm);
    edtUserName->clear();
    edtUserName->addItems(m_login->userCodes());
    edtUserName->setEditText(user);
}

void TLoginForm::BtnTamamClick()
{
    // The texts go over as typed; logIn trims alias and code but not the password.
    const LoginAttempt attempt = m_login->logIn(edtFirma->currentText(), edtUserName->currentText(), edtPassWord->text());
    // On a refusal too, since logIn may have added an alias or moved the user code to the front.
    fillLists();
    if (attempt.loggedIn) {
        accept();
        return;
    }
    if (attempt.clearPassword)
        edtPassWord->clear();
    QWidget *focus = attempt.focus == LoginField::Firm ? static_cast<QWidget *>(edtFirma)
                   : attempt.focus == LoginField::User ? static_cast<QWidget *>(edtUserName)
                                                       : static_cast<QWidget *>(edtPassWord);
    focus->setFocus(Qt::OtherFocusReason);
}

void TLoginForm::firmaAcKey()
{
    // Without an alias in the answer, lists and entries stay as they are.
    const std::optional<QString> alias = m_session.registry().part<FirmCreation>().create(m_session, this);
    if (!alias)
        return;
    // The creation wrote the new firm's line into the alias file.
    m_login->readLists();
    fillLists();
    // After fillLists, which would otherwise put the earlier text back.
    edtFirma->setEditText(*alias);
}

std::optional<FirmAlias> TLoginForm::alias_gir(const FirmAlias &proposal)
{
    Tfaliasgir dialog(m_session, this);
    dialog.setAlias(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read before the local dialog, and its entries with it, is destroyed.
    return dialog.alias();
}

std::optional<std::pair<QString, QString>> TLoginForm::yeni_sifre()
{
    // A new dialog for each question, so both entries start empty after a refused pair. The texts
    // go back unjudged; renewPassword compares them and asks again.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("NewPasswordForm"));
    dialog.setWindowTitle(QStringLiteral("Şifre Yenileme"));
    const auto entry = [&dialog](const char *name) {
        auto *edit = new QLineEdit(&dialog);
        edit->setObjectName(QLatin1String(name));
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    QLineEdit *edtSifre1 = entry("edtSifre1");
    QLineEdit *edtSifre2 = entry("edtSifre2");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(new QLabel(QStringLiteral("Şifrenizin yenilenmesi gerekiyor."), &dialog));
    layout->addRow(QStringLiteral("Yeni Şifre"), edtSifre1);
    layout->addRow(QStringLiteral("Yeni Şifre (Tekrar)"), edtSifre2);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair{edtSifre1->text(), edtSifre2->text()};
}

bool TLoginForm::eventFilter(QObject *watched, QEvent *event)
{
    // A handled key is swallowed here; passed on, it could reach the dialog's keyPressEvent and
    // start a second attempt.
    if (event->type() == QEvent::KeyPress && FormKeyDown(*static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TLoginForm::keyPressEvent(QKeyEvent *event)
{
    // Other keys keep QDialog's handling, such as Esc closing the dialog without a login.
    if (!FormKeyDown(*event))
        QDialog::keyPressEvent(event);
}

bool TLoginForm::FormKeyDown(const QKeyEvent &event)
{
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        BtnTamamClick();
        return true;
    }
    // Ctrl alone: Ctrl+Shift+F11 is no request.
    if (key == Qt::Key_F11 && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        firmaAcKey();
        return true;
    }
    return false;
}

} // namespace vexa::shell
