/*
 * Builds the firm-creation dialog's controls in code and hands what was typed to a single
 * FirmCreator, which does the actual work. Both creating buttons take the same path: collect the
 * fields into a FirmRequest, call the creator, and when an alias comes back, store its name in
 * m_alias and accept. When none comes back the window stays open and the fields keep their text,
 * so the user can correct them and try again. The index of cbSurucu is an index into Kinds, which
 * ties the combo, the enabling of the server fields and the request's backend together.
 */
#include "shell/firm/tffirmaac.h"

#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/toolbuttons.h"
#include "schema/upgradelog.h"
#include "shell/firm/firmcreator.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::shell {

namespace {

struct Kind
{
    const char *caption;
    platform::Backend backend;
};
// cbSurucu is filled from this array in this order and its index is read back into it, so a new
// row needs no other change to be offered. The first row is the selection when the installation's
// backend matches none.
const Kind Kinds[] = {
    {"PostgreSQL", platform::Backend::Postgres},
    {"SQLite", platform::Backend::Sqlite},
};

/// The upgrade's current step on the window's status line, drawn while the
/// build runs.
class StatusLog final : public schema::UpgradeLog
{
public:
    // The label is held by reference and must outlive the log.
    explicit StatusLog(QLabel &label)
        : m_label(label)
    {
    }

protected:
    void labelChanged(const QString &text) override
    {
        m_label.setText(text);
        // The build runs inside a click handler, so the label would not repaint until it ended
        // without this call. Clicks and keys stay queued meanwhile, so a second click cannot start
        // another build in the middle of the first.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel &m_label;
};

QLineEdit *entry(QWidget *parent, const char *name, QLineEdit::EchoMode echo = QLineEdit::Normal)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(echo);
    return edit;
}

} // namespace

Tffirmaac::Tffirmaac(core::Session &session, const QString &systemDefinitionFile, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_creator(std::make_unique<FirmCreator>(session, systemDefinitionFile))
{
    setObjectName(QStringLiteral("ffirmaac"));
    setWindowTitle(QStringLiteral("Firma ve Kullanıcı Oluşturma Ekranı"));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // The bar fills its own background from the application's toolbar palette, so the dialog's
    // background does not show through.
    ToolBar1->setPalette(QApplication::palette(ToolBar1));
    ToolBar1->setAutoFillBackground(true);
    ToolButton5 = framework::addToolButton(ToolBar1, QStringLiteral("ToolButton5"), QStringLiteral("&Firma Oluştur"));
    btnKullanici = framework::addToolButton(ToolBar1, QStringLiteral("btnKullanici"), QStringLiteral("&SQL Kullanıcısı Aç"));
    ToolButton4 = framework::addToolButton(ToolBar1, QStringLiteral("ToolButton4"), QStringLiteral("Çıkış"));
    framework::connectHandler(ToolButton5, &QToolButton::clicked, this, &Tffirmaac::ToolButton5Click);
    framework::connectHandler(btnKullanici, &QToolButton::clicked, this, &Tffirmaac::btnKullaniciClick);
    framework::connectHandler(ToolButton4, &QToolButton::clicked, this, &Tffirmaac::ToolButton4Click);

    edtFirma = entry(this, "edtFirma");
    cbSurucu = new QComboBox(this);
    cbSurucu->setObjectName(QStringLiteral("cbSurucu"));
    for (const Kind &kind : Kinds)
        cbSurucu->addItem(QString::fromLatin1(kind.caption));
    edtServerName = entry(this, "edtServerName");
    edtPort = new QSpinBox(this);
    edtPort->setObjectName(QStringLiteral("edtPort"));
    edtPort->setRange(1, 65535);
    edtYonetici = entry(this, "edtYonetici");
    const QString administrator = session.installation().serverAdministrator().user;
    // Only the user name is preset, to PostgreSQL's customary superuser when the installation
    // names none. The password field starts empty.
    edtYonetici->setText(administrator.isEmpty() ? QStringLiteral("postgres") : administrator);
    edtYoneticiSifre = entry(this, "edtYoneticiSifre", QLineEdit::Password);
    edtSifre = entry(this, "edtSifre", QLineEdit::Password);
    edtSifreTekrar = entry(this, "edtSifreTekrar", QLineEdit::Password);
    lblDurum = new QLabel(this);
    lblDurum->setObjectName(QStringLiteral("lblDurum"));
    lblDurum->setWordWrap(true);
    lblDurum->setContentsMargins(12, 0, 12, 0);

    const platform::ConnectionSettings installed = session.installation().connection();
    // Runs before the change signal is connected, so it does not call cbSurucuChange. An installed
    // SQLite backend selects index 1.
    for (int i = 0; i < int(std::size(Kinds)); ++i)
        if (Kinds[i].backend == installed.backend)
            cbSurucu->setCurrentIndex(i);
    edtServerName->setText(installed.host.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : installed.host);
    // The spin box clamps to the range set above: a stored port of 0 would show as 1.
    edtPort->setValue(installed.port);
    connect(cbSurucu, &QComboBox::currentIndexChanged, this, &Tffirmaac::cbSurucuChange);

    auto *fields = new QFormLayout;
    fields->setContentsMargins(12, 12, 12, 12);
    fields->setHorizontalSpacing(12);
    fields->addRow(QStringLiteral("Firma Adı"), edtFirma);
    fields->addRow(QStringLiteral("Veritabanı Türü"), cbSurucu);
    fields->addRow(QStringLiteral("SQL Server Adı"), edtServerName);
    fields->addRow(QStringLiteral("Port"), edtPort);
    fields->addRow(QStringLiteral("Yönetici Kullanıcı"), edtYonetici);
    fields->addRow(QStringLiteral("Yönetici Şifresi"), edtYoneticiSifre);
    fields->addRow(QStringLiteral("Firma Yöneticisi (99) Şifresi"), edtSifre);
    fields->addRow(QStringLiteral("Şifre (Tekrar)"), edtSifreTekrar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addLayout(fields);
    layout->addWidget(lblDurum);
    setMinimumWidth(440);
    // The preset selection sent no signal to the handler, so the server fields get their first
    // enabled state here.
    cbSurucuChange();
}

// Defined here because the header only forward-declares FirmCreator, and the unique_ptr needs the
// complete type to delete it.
Tffirmaac::~Tffirmaac() = default;

void Tffirmaac::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Skipping them leaves the focus where the user had it.
    if (!event->spontaneous())
        FormShow();
}

void Tffirmaac::FormShow()
{
    framework::paintInContentColour(m_session, *this);
    edtFirma->setFocus(Qt::OtherFocusReason);
}

void Tffirmaac::cbSurucuChange()
{
    // An SQLite firm is a file on this workstation: no server, no logins.
    const bool server = Kinds[cbSurucu->currentIndex()].backend == platform::Backend::Postgres;
    // The casts give the list one element type. Disabled fields keep their text, so an SQLite
    // request still carries the server, port and administrator shown.
    for (QWidget *control : {static_cast<QWidget *>(edtServerName), static_cast<QWidget *>(edtPort),
                             static_cast<QWidget *>(edtYonetici), static_cast<QWidget *>(edtYoneticiSifre),
                             static_cast<QWidget *>(btnKullanici)})
        control->setEnabled(server);
}

void Tffirmaac::ToolButton5Click()
{
    // Filled by position, so the order must match FirmRequest's members. Several neighbours are
    // plain strings, and swapping two of them would still compile.
    const FirmRequest request{edtFirma->text(),
                              Kinds[cbSurucu->currentIndex()].backend,
                              edtServerName->text(),
                              edtYonetici->text(),
                              edtYoneticiSifre->text(),
                              edtSifre->text(),
                              edtSifreTekrar->text(),
                              edtPort->value()};
    StatusLog log(*lblDurum);
    const std::optional<FirmAlias> alias = m_creator->createFirm(request, log);
    // Cleared before the result is looked at, so a failed build does not leave its last step
    // standing in the window.
    lblDurum->clear();
    if (!alias)
        return;
    // Set before accept(), so that createdAlias() is ready when the caller sees the window
    // accepted. name() drops a leading "*".
    m_alias = alias->name();
    accept();
}

void Tffirmaac::btnKullaniciClick()
{
    // Filled by name, unlike the request for a new firm: the backend and the firm's two passwords
    // keep FirmRequest's defaults. cbSurucuChange enables this button for PostgreSQL only.
    FirmRequest request;
    request.name = edtFirma->text();
    request.server = edtServerName->text();
    request.port = edtPort->value();
    request.administrator = edtYonetici->text();
    request.administratorPassword = edtYoneticiSifre->text();
    const std::optional<FirmAlias> alias = m_creator->createInstallationLogin(request);
    if (!alias)
        return;
    m_alias = alias->name();
    accept();
}

void Tffirmaac::ToolButton4Click()
{
    reject();
}

void Tffirmaac::keyPressEvent(QKeyEvent *event)
{
    // Handled before QDialog sees the key, which would otherwise look for a default button to
    // click. A key does not pass through connectHandler as the clicks do, so the handler is run
    // through runControlEvent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        framework::runControlEvent([this] { ToolButton5Click(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        ToolButton4Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vexa::shell
