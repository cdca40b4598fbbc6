/*
 * Asks for an owner's password in a modal dialog and reports whether it was accepted.
 * kartoSifreKabul returns at once when no password is set; otherwise it fills fkuladi and fkulsif
 * before exec, because showing the dialog runs FormShow, which reads the owner's name.
 * btnTamamClick sets fltamam, which the caller reads after the dialog has closed.
 */
#include "shell/cardindex/tfkartosifre.h"

#include "core/messages/messageservice.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/controlevent.h"
#include "shell/cardindex/ownerpassword.h"
#include "shell/shellmessages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa::shell {

Tfkartosifre::Tfkartosifre(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fkartosifre"));
    setWindowTitle(QStringLiteral("Kartoteks sifre"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    edtUserName = new QLineEdit(this);
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    edtUserName->setEnabled(false);
    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    edtPassWord->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("Kullanıcı"), edtUserName);
    fields->addRow(QStringLiteral("Şifre"), edtPassWord);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    // As the default button it also answers Enter typed in the password edit.
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    layout->addLayout(buttons);
    connect(btnTamam, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnTamamClick(); }); });
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfkartosifre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tfkartosifre::FormShow()
{
    framework::paintInContentColour(m_session, *this);
    edtUserName->setText(fkuladi.toUpper());
    // Clearing the result on each show means that leaving through Vazgeç or Escape counts as not
    // accepted.
    fltamam = false;
    edtPassWord->setFocus();
}

void Tfkartosifre::btnTamamClick()
{
    const OwnerPassword password(m_session.installation());
    fltamam = password.accepts(fkulsif, edtPassWord->text());
    // The replacement waits for an accepted entry, so a wrong one cannot overwrite the stored
    // password.
    if (fltamam && OwnerPassword::isOlderText(fkulsif))
        OwnerPassword::replaceOlderText(m_session.DBConn, fkuladi, edtPassWord->text());
    if (!fltamam)
        core::UyariGoster(messages::PasswordRefused);
    // The dialog closes after a wrong entry too, so each prompt allows one attempt and another try
    // means opening it again.
    done(fltamam ? Accepted : Rejected);
}

bool kartoSifreKabul(core::Session &session, const QString &owner, const QString &stored, QWidget *parent)
{
    if (!OwnerPassword(session.installation()).isSet(stored))
        return true;
    // The dialog lives on the stack, so fltamam can still be read after exec returns.
    Tfkartosifre prompt(session, parent);
    prompt.fkuladi = owner;
    prompt.fkulsif = stored;
    prompt.exec();
    return prompt.fltamam;
}

} // namespace vexa::shell
