/*
 * Shows one alias for completion and hands it back as the entries stand. setAlias fills the
 * widgets before the dialog runs, alias reads them once it was accepted, and the chosen server
 * kind decides whether the server entry counts. The combo box is filled from ServerKinds in order,
 * so its index also indexes that table; the two must stay in step. Accepting checks nothing here:
 * FirmLogin refuses an incomplete alias.
 */
#include "shell/login/tfaliasgir.h"

#include "framework/forms/tfbaseform.h"
#include "framework/widgets/toolbuttons.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::shell {

namespace {

const QString DefaultServer = QStringLiteral("127.0.0.1");

/// The server kinds the dialog offers, as it names them.
struct ServerKind
{
    const char *caption;
    platform::Backend backend;
};
const ServerKind ServerKinds[] = {
    {"PostgreSQL", platform::Backend::Postgres},
    {"SQLite", platform::Backend::Sqlite},
};

} // namespace

Tfaliasgir::Tfaliasgir(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("faliasgir"));
    setWindowTitle(QStringLiteral("Firma bağlantı bilgileri"));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setPalette(QApplication::palette(ToolBar1));
    ToolBar1->setAutoFillBackground(true);
    btnTamam = framework::addToolButton(ToolBar1, QStringLiteral("btnTamam"), QStringLiteral("     Tamam     "));
    btnCikis = framework::addToolButton(ToolBar1, QStringLiteral("btnCikis"), QStringLiteral("Çıkış"));
    connect(btnTamam, &QToolButton::clicked, this, &QDialog::accept);
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::reject);

    lblAlias = new QLabel(this);
    lblAlias->setObjectName(QStringLiteral("lblAlias"));
    QFont bold = lblAlias->font();
    bold.setBold(true);
    lblAlias->setFont(bold);
    cbSurucu = new QComboBox(this);
    cbSurucu->setObjectName(QStringLiteral("cbSurucu"));
    for (const ServerKind &kind : ServerKinds)
        cbSurucu->addItem(QString::fromLatin1(kind.caption), FirmAlias::kindField(kind.backend));
    // Connected after the items are added: the first addItem already changes the current index,
    // and the slot uses Edit1, which does not exist until the next line.
    connect(cbSurucu, &QComboBox::currentIndexChanged, this, &Tfaliasgir::cbSurucuChange);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));

    auto *fields = new QFormLayout;
    fields->setContentsMargins(12, 12, 12, 12);
    fields->setHorizontalSpacing(12);
    fields->addRow(QStringLiteral("Firma Adı"), lblAlias);
    fields->addRow(QStringLiteral("Veritabanı Türü"), cbSurucu);
    fields->addRow(QStringLiteral("Sunucu Adı"), Edit1);
    fields->addRow(QStringLiteral("Veritabanı Adı"), Edit2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addLayout(fields);
    setMinimumWidth(360);
}

void Tfaliasgir::setAlias(const FirmAlias &alias)
{
    lblAlias->setText(alias.alias);
    Edit1->setText(alias.server.trimmed().isEmpty() ? DefaultServer : alias.server);
    Edit2->setText(alias.database);
    const platform::Backend backend = alias.backend().value_or(platform::Backend::Postgres);
    for (int i = 0; i < int(std::size(ServerKinds)); ++i)
        if (ServerKinds[i].backend == backend)
            cbSurucu->setCurrentIndex(i);
    // Called directly because setCurrentIndex emits nothing when the index stays the same, as with
    // PostgreSQL in a new dialog.
    cbSurucuChange();
}

FirmAlias Tfaliasgir::alias() const
{
    // For SQLite the server is returned blank although Edit1 keeps its text, so switching back to
    // PostgreSQL shows it again.
    const bool sqlite = ServerKinds[cbSurucu->currentIndex()].backend == platform::Backend::Sqlite;
    // The kind comes from the item's data, written by kindField, not from its caption.
    return {lblAlias->text(), Edit2->text(), sqlite ? QString() : Edit1->text(), cbSurucu->currentData().toString()};
}

void Tfaliasgir::cbSurucuChange()
{
    // An SQLite firm is a file on this workstation.
    Edit1->setEnabled(ServerKinds[cbSurucu->currentIndex()].backend != platform::Backend::Sqlite);
}

void Tfaliasgir::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as restoring a minimised window;
    // colours and focus are then left alone.
    if (!event->spontaneous()) {
        framework::paintInContentColour(m_session, *this);
        (Edit1->isEnabled() ? Edit1 : Edit2)->setFocus(Qt::OtherFocusReason);
    }
}

void Tfaliasgir::keyPressEvent(QKeyEvent *event)
{
    // Key_Enter is the keypad's key. Returning without the base call keeps QDialog from also
    // acting on Enter through a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vexa::shell
