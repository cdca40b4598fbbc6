/*
 * Edits a note's lines in a memo and hands them to the caller's FSave. The caller sets the
 * captions, FLines and FSave before showing the dialog, and each show fills the memo from FLines
 * afresh. From then on the memo alone holds the edits: saving and printing both read it through
 * lines(), and FLines isn't written back.
 */
#include "framework/dialogs/tfu4not.h"

#include "core/messages/messageservice.h"
#include "core/notes/notes.h"
#include "framework/dialogs/noteprint.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/toolbuttons.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::framework {

Tfu4not::Tfu4not(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("fu4not"));
    resize(500, 400);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setPalette(QApplication::palette(ToolBar1));
    ToolBar1->setAutoFillBackground(true);
    btnYazdir = addToolButton(ToolBar1, QStringLiteral("btnYazdir"), QStringLiteral("Yazdır"));
    btnTamam = addToolButton(ToolBar1, QStringLiteral("btnTamam"), QStringLiteral("Tamam"));
    btnVazgec = addToolButton(ToolBar1, QStringLiteral("btnVazgec"), QStringLiteral("Vazgeç"));
    connect(btnYazdir, &QToolButton::clicked, this, &Tfu4not::YazdirClick);
    connect(btnTamam, &QToolButton::clicked, this, &Tfu4not::TamamClick);
    connect(btnVazgec, &QToolButton::clicked, this, &QDialog::reject);

    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setContentsMargins(8, 4, 8, 4);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(lblPrompt);
    // The stretch of 1 gives the memo the height that the toolbar and the prompt leave.
    layout->addWidget(Memo1, 1);
}

// Defined here because the unique_ptr needs the complete QPrinter to delete it, and the header
// only declares that class.
Tfu4not::~Tfu4not() = default;

QStringList Tfu4not::lines() const
{
    return core::noteLines(Memo1->toPlainText());
}

QPrinter &Tfu4not::printer()
{
    // Made at first use and then kept, so settings made through the returned reference hold for
    // later prints.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void Tfu4not::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfu4not::FormShow()
{
    paintInContentColour(m_session, *this);
    setWindowTitle(FDialogCaption);
    lblPrompt->setText(FInputPrompt);
    Memo1->setPlainText(FLines.join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setFocus(Qt::OtherFocusReason);
}

// Prints the memo as it stands, with edits not yet saved. A count of 0 from printNoteLines is
// taken as failure.
void Tfu4not::YazdirClick()
{
    if (core::MesajGoster(QStringLiteral("Yazıcı hazır mı?"), QString(), core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    if (printNoteLines(printer(), lines(), Memo1->font().family()) == 0)
        core::UyariGoster(QStringLiteral("Yazıcıya yazdırılamadı"));
}

void Tfu4not::TamamClick()
{
    // FSave must be set, as calling an empty std::function throws. The dialog closes only when
    // runControlEvent returns true, so a failed save loses no text.
    if (runControlEvent([this] { FSave(lines()); }))
        accept();
}

} // namespace vexa::framework
