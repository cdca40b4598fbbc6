/*
 * Lets the user edit a list of tables as plain text in a modal window. The callback from chooser()
 * puts the proposed list into Memo2, showing the window copies it to Memo1 for editing, and the
 * callback reads Memo1 back into the caller's list. Memo2 therefore has to be filled before
 * exec(). Leaving the window throws before the list is assigned, so the caller's list stays as it
 * was.
 */
#include "shell/schema/tfverstable.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/skin/skin.h"
#include "framework/widgets/toolbuttons.h"
#include "platform/usererror.h"
#include "shell/shellmessages.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::shell {

namespace {

bool confirmed(const QString &question)
{
    return core::MesajGoster(question, QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet;
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return edit;
}

} // namespace

Tfverstable::Tfverstable(core::Session &session, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fverstable"));
    setWindowTitle(QStringLiteral("Güncelleme yapılacak tablolar"));
    resize(451, 394);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = framework::newCaptionedToolBar(this, QStringLiteral("ToolBar1"));
    const framework::Skin &skin = session.slot<framework::Skin>();
    ToolButton3 = framework::addToolButton(ToolBar1, QStringLiteral("ToolButton3"), QStringLiteral("     Default     "),
                                           skin.icon24(85));
    ToolButton4 = framework::addToolButton(ToolBar1, QStringLiteral("ToolButton4"), QStringLiteral("&Devam"), skin.icon24(2));
    ToolButton5 = framework::addToolButton(ToolBar1, QStringLiteral("ToolButton5"), QStringLiteral("Çı&kış"), skin.icon24(0));
    layout->addWidget(ToolBar1);
    Memo1 = memo(this, "Memo1");
    layout->addWidget(Memo1, 1);
    Memo2 = memo(this, "Memo2");
    Memo2->setReadOnly(true);
    layout->addWidget(Memo2);

    connect(ToolButton3, &QToolButton::clicked, this, &Tfverstable::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &Tfverstable::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &Tfverstable::ToolButton5Click);
}

schema::SchemaUpgrade::TableChooser Tfverstable::chooser(core::Session &session, QWidget *parent)
{
    // The callback keeps a reference to the session and the bare parent pointer, so both have to
    // live until its last call. Each call builds a new window.
    return [&session, parent](QStringList &tables) {
        Tfverstable form(session, parent);
        form.Memo2->setPlainText(tables.join(QLatin1Char('\n')));
        if (form.exec() != QDialog::Accepted)
            throw platform::UserError(QStringLiteral("Güncelleme yapılacak tabloların seçimi kesildi"));
        // Order, duplicates and blank lines come through as typed: "A", an empty line and "B" give
        // three entries, the middle one empty.
        tables = form.Memo1->toPlainText().split(QLatin1Char('\n'));
    };
}

void Tfverstable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window also sends a show event; running FormShow then would overwrite
    // the user's edits with the proposed list.
    if (!event->spontaneous())
        FormShow();
}

void Tfverstable::FormShow()
{
    Memo1->setPlainText(Memo2->toPlainText());
    // Hidden but still in use: it is the store from which ToolButton3Click restores the list.
    Memo2->hide();
    if (const QScreen *desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Tfverstable::ToolButton3Click()
{
    Memo1->setPlainText(Memo2->toPlainText());
}

void Tfverstable::ToolButton4Click()
{
    if (confirmed(messages::Proceed))
        accept();
}

void Tfverstable::ToolButton5Click()
{
    reject();
}

// The question is asked here and not in ToolButton5Click, which would otherwise ask twice. On no,
// nothing is called, so the window stays open and exec() goes on.
void Tfverstable::reject()
{
    if (confirmed(QStringLiteral("Versiyon değişikliği işlemini kesmek istediğinize emin misiniz?")))
        QDialog::reject();
}

} // namespace vexa::shell
