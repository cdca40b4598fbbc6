/*
 * Asks where a print should go and leaves the answer in FDokum. Each button stores its letter and
 * then accepts, so the caller reads the field after exec() returns; closing without a button
 * leaves it empty.
 */
#include "printing/dialogs/tfprintsor.h"

#include "framework/forms/tfbaseform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vexa::printing {

Tfprintsor::Tfprintsor(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_session(session)
{
    setObjectName(QStringLiteral("fprintsor"));
    setWindowTitle(QStringLiteral("Döküm"));

    auto *label = new QLabel(QStringLiteral("Döküm nereye gönderilecek?"), this);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &name, const QString &text, const QString &destination) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // pick a destination by accident.
        b->setAutoDefault(false);
        // The letter is captured by value because the lambda outlives the constructor call; it is
        // stored before accept() ends the dialog.
        connect(b, &QPushButton::clicked, this, [this, destination] {
            FDokum = destination;
            accept();
        });
        buttons->addWidget(b);
        return b;
    };
    btnEkran = button(QStringLiteral("btnEkran"), QStringLiteral("Ekran"), QStringLiteral("E"));
    btnYazici = button(QStringLiteral("btnYazici"), QStringLiteral("Yazıcı"), QStringLiteral("Y"));
    btnMail = button(QStringLiteral("btnMail"), QStringLiteral("Mail Gönder"), QStringLiteral("M"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfprintsor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Clears the answer of an earlier showing, so that Esc on a reused dialog does not return the
    // old letter.
    FDokum.clear();
    framework::paintInContentColour(m_session, *this);
}

} // namespace vexa::printing
