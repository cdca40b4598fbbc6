/*
 * Shows composed text in an editable memo and saves it as a text file. Lines enter through
 * setLines, can be changed by the user, and are read back from the memo by lines() when saving, so
 * the memo is the only store of the text. Each caret move refreshes the position shown in the
 * label below. Colours are applied when the dialog is shown, since they come from the session.
 */
#include "printing/dialogs/tfekryaz.h"

#include "core/messages/messageservice.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/documents/documentroot.h"
#include "framework/filter/cp1254.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/toolbuttons.h"
#include "platform/usererror.h"
#include "printing/printingmessages.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::printing {

Tfekryaz::Tfekryaz(core::Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("fekryaz"));
    setWindowTitle(QStringLiteral("Ekran Önizleme"));
    // Where no window manager maximises it, the page still opens readable.
    resize(screen()->availableGeometry().size() * 3 / 4);
    setWindowState(Qt::WindowMaximized);

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setPalette(QApplication::palette(toolBar));
    toolBar->setAutoFillBackground(true);
    btnKaydet = framework::addToolButton(toolBar, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    btnCikis = framework::addToolButton(toolBar, QStringLiteral("btnCikis"), QStringLiteral("Çıkış"));
    connect(btnKaydet, &QToolButton::clicked, this, &Tfekryaz::KaydetClick);
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::accept);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(16);
    Memo1->setFont(font);
    // Without wrapping, each composed line stays one row on screen, so columns stay aligned in the
    // fixed-pitch font.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, &Tfekryaz::showCaret);

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setContentsMargins(6, 2, 6, 2);
    StatusBar1->setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(Memo1, 1);
    layout->addWidget(StatusBar1);
    // The caret has not moved yet, so no signal has filled the label; the call needs both memo and
    // label to exist.
    showCaret();
}

void Tfekryaz::setLines(const QStringList &lines)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::Start);
    showCaret();
}

QStringList Tfekryaz::lines() const
{
    // Splitting an empty memo gives one empty string, not an empty list, so saving it writes a
    // single line break.
    return Memo1->toPlainText().split(QLatin1Char('\n'));
}

void Tfekryaz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore by the window system must not throw the user's caret back to the start.
    if (event->spontaneous())
        return;
    framework::paintInContentColour(m_session, *this);
    const QColor edit = framework::EditorColors::fromSession(m_session).edit;
    // The memo fills its text area with the Base role and the label its background with Window, so
    // setting both roles serves either widget.
    for (QWidget *w : {static_cast<QWidget *>(Memo1), static_cast<QWidget *>(StatusBar1)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, edit);
        p.setColor(QPalette::Window, edit);
        w->setPalette(p);
    }
    Memo1->moveCursor(QTextCursor::Start);
    showCaret();
}

void Tfekryaz::showCaret()
{
    const QTextCursor c = Memo1->textCursor();
    // Qt counts blocks and positions from zero: block 4 at position 0 shows as "Satır 5 : Sütun
    // 1".
    StatusBar1->setText(QStringLiteral("Satır %1 : Sütun %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

void Tfekryaz::KaydetClick()
{
    framework::FileRequest request;
    request.caption = QStringLiteral("Kaydet");
    request.directory = framework::documentRoot(m_session);
    request.filter = QStringLiteral("Yazı Dosyası (*.txt)");
    QString path = framework::dialogService().saveFileName(request);
    if (path.isEmpty())
        return;
    // Done before the existence check so that the question concerns the file really written.
    // "rapor" becomes "rapor.txt", while "rapor.v2" already has a suffix and is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    // Any answer other than yes leaves the existing file as it is.
    if (QFile::exists(path)
        && core::MesajGoster(QFileInfo(path).absoluteFilePath() + messages::OverwriteFile,
                             QStringLiteral("Kaydet"), core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        return;
    // Each line gets its own CR LF, the last one too: "A" and "B" give six bytes. The content is
    // complete before the file is opened and truncated.
    QByteArray bytes;
    for (const QString &line : lines())
        bytes += framework::toCp1254(line) + "\r\n";
    QFile file(path);
    // A write that stores fewer bytes than given counts as a failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw platform::UserError(QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()));
}

} // namespace vexa::printing
