/*
 * Lets the user type or pick an Excel file and closes with acceptance only when the name leads to
 * an existing file. The button and F6 both end in SecClick, which fills the edit through the
 * dialog service; Tamam and Enter both end in TamamClick, which checks it. The result stays in
 * Edit1, where the caller reads it after exec().
 */
#include "framework/dialogs/tfexceldosyasec.h"

#include "core/messages/messageservice.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/forms/tfbaseform.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace vexa::framework {

namespace {

// Upper-case extensions too: the file dialog's patterns are case sensitive
// on this platform.
const QString ExcelFilter = QStringLiteral("Excel Dosyaları (*.xls *.xlsx *.XLS *.XLSX)");

} // namespace

Tfexceldosyasec::Tfexceldosyasec(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("fexceldosyasec"));
    setWindowTitle(QStringLiteral("Dosya Seç"));
    setFixedSize(420, 150);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(10, 8, 400, 60);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(10, 76, 330, 23);
    // The filter catches F6 before the edit handles the key.
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tfexceldosyasec::TamamClick);

    const auto makeButton = [this](const char *name, const QString &text, int left, int top) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(left, top, 70, 25);
        // Enter belongs to the edit, which takes the file itself.
        button->setAutoDefault(false);
        return button;
    };
    btnSec = makeButton("btnSec", QStringLiteral("Seç"), 345, 75);
    btnTamam = makeButton("btnTamam", QStringLiteral("Tamam"), 265, 115);
    btnCikis = makeButton("btnCikis", QStringLiteral("Çıkış"), 345, 115);
    connect(btnSec, &QPushButton::clicked, this, &Tfexceldosyasec::SecClick);
    connect(btnTamam, &QPushButton::clicked, this, &Tfexceldosyasec::TamamClick);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfexceldosyasec::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they must not pull the focus back to the edit.
    if (!event->spontaneous()) {
        paintInContentColour(m_session, *this);
        Edit1->setFocus(Qt::OtherFocusReason);
    }
}

bool Tfexceldosyasec::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        SecClick();
        // Consumes the key, so the edit does not see it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfexceldosyasec::SecClick()
{
    const QString current = Edit1->text().trimmed();
    // Starts in the folder of the current entry: "/veri/liste.xlsx" gives "/veri". A blank entry
    // passes an empty directory, for which fileDialogStart picks the documents folder. Asking
    // through the service lets a scripted one answer here too.
    const QString chosen = dialogService().openFileName(
        {QString(), current.isEmpty() ? QString() : QFileInfo(current).absolutePath(), ExcelFilter});
    // A cancelled dialog leaves the typed name as it was.
    if (!chosen.isEmpty())
        Edit1->setText(chosen);
}

void Tfexceldosyasec::TamamClick()
{
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        core::UyariGoster(QStringLiteral("Dosya seçilmemiş"));
        return;
    }
    // isFile() is false for a folder as well, so a folder's path gets the same warning. The name's
    // extension is not checked, as the filter applies to the file dialog only.
    if (!QFileInfo(name).isFile()) {
        core::UyariGoster(QStringLiteral("Dosya bulunamadı"));
        return;
    }
    accept();
}

} // namespace vexa::framework
