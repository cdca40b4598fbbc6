/*
 * Drives one schema upgrade from a modal window. A click on the start button asks about the
 * backup, opens the definition file, makes the log, picks the connection to work on and hands them
 * to schema::UpgradeRun, which reports back through the log to the label, the bar and the memo. On
 * PostgreSQL ownerConnection supplies that connection and writes to the log, so run() makes the
 * log first. The `finished` flag ties the rest together: once it is set, the start button and
 * reject() both close the window with Accepted.
 */
#include "shell/schema/tfsurumdegis.h"

#include "core/connection/connection.h"
#include "core/connection/sqlfunctions.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "framework/forms/tfbaseform.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/toolbuttons.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "schema/schemaversion.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "schema/upgraderun.h"
#include "schema/upgradesteps.h"
#include "shell/firm/firmowner.h"
#include "shell/shellmessages.h"
#include "shell/shellsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::shell {

namespace {

/// The run's log, shown as it grows: the label and the bar at once, the
/// memo's new lines whenever the label or the bar changes and at the end.
class WindowLog final : public schema::UpgradeLog
{
public:
    // The widgets are borrowed from the window. The log lives in the window's Private, which is
    // destroyed before QWidget deletes its children, so the pointers hold as long as the log does.
    WindowLog(QLabel *label, QProgressBar *bar, QPlainTextEdit *memo)
        : m_label(label)
        , m_bar(bar)
        , m_memo(memo)
    {
    }

    void showNewLines()
    {
        for (; m_shown < lines().size(); ++m_shown)
            m_memo->appendPlainText(lines().at(m_shown));
        // repaint() draws at once; update() would leave the paint to the event loop, to which the
        // click handler returns only after the run.
        m_memo->repaint();
    }

protected:
    void labelChanged(const QString &text) override
    {
        m_label->setText(text);
        m_label->repaint();
        showNewLines();
    }

    void progressChanged(int value, int maximum) override
    {
        // A bar without a maximum would run as a busy indicator.
        m_bar->setRange(0, std::max(maximum, 1));
        // The range goes first because QProgressBar ignores a value outside its current range:
        // going from 0..1 to 0..40, a value of 12 set before the range would be lost.
        m_bar->setValue(value);
        m_bar->repaint();
        showNewLines();
    }

private:
    QLabel *m_label;
    QProgressBar *m_bar;
    QPlainTextEdit *m_memo;
    // Index of the first line not yet in the memo. It is not reset when the memo is cleared, so a
    // cleared memo needs a new log.
    qsizetype m_shown = 0;
};

} // namespace

struct Tfsurumdegis::Private
{
    // Held by reference: the session has to outlive the window.
    core::Session &session;
    schema::SchemaUpgrade::TableChooser chooser;
    // Null until the first start gets past its checks, then replaced at each further start.
    std::unique_ptr<WindowLog> log;
    /// The open system-definition file (connAcc), kept while the window lives.
    std::unique_ptr<schema::SystemDefinition> connAcc;
    // Set only when the run has finished and the session, if it needed a new login, has been
    // connected again.
    bool finished = false;
};

QString upgradeLogFile(const core::Session &session)
{
    // cleanPath drops a trailing slash, so that path() gives the parent: "C:/data/SYS/" becomes
    // "C:/data/SYS" and then "C:/data". Without it path() would stop at "C:/data/SYS".
    const QString data = session.SistemYolu.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                           : QFileInfo(QDir::cleanPath(session.SistemYolu)).path();
    return QDir(data).filePath(QLatin1String(schema::UpgradeLogFileName));
}

// The file paths and the password set here are defaults. run() reads the public fields at the
// start, so a caller can replace them after construction.
Tfsurumdegis::Tfsurumdegis(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , systemDefinitionFile(schema::SystemDefinition::besideProgram())
    , logFile(upgradeLogFile(session))
    , administratorPassword(session.installation().secret(settings::InitialAdministratorPassword))
    , d(std::make_unique<Private>(Private{session, {}, {}, {}, false}))
{
    setObjectName(QStringLiteral("fsurumdegis"));
    setWindowTitle(QStringLiteral("Sürüm Güncelleme"));
    setFixedSize(344, 435);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = framework::newCaptionedToolBar(this, QStringLiteral("ToolBar1"));
    const framework::Skin &skin = session.slot<framework::Skin>();
    tbBaslat = framework::addToolButton(ToolBar1, QStringLiteral("tbBaslat"), QStringLiteral("     &Başlat     "), skin.icon24(2));
    tbCikis = framework::addToolButton(ToolBar1, QStringLiteral("tbCikis"), QStringLiteral("Çıkış"), skin.icon24(0));
    layout->addWidget(ToolBar1);

    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(6, 6, 6, 6);
    // Both login rows sit in one widget, so that a single setVisible hides the fields together
    // with their labels.
    auto *administrator = new QWidget(top);
    auto *administratorLayout = new QFormLayout(administrator);
    administratorLayout->setContentsMargins(0, 0, 0, 6);
    edtYonetici = new QLineEdit(administrator);
    edtYonetici->setObjectName(QStringLiteral("edtYonetici"));
    edtYonetici->setText(session.installation().serverAdministrator().user);
    edtYoneticiSifre = new QLineEdit(administrator);
    edtYoneticiSifre->setObjectName(QStringLiteral("edtYoneticiSifre"));
    edtYoneticiSifre->setEchoMode(QLineEdit::Password);
    administratorLayout->addRow(QStringLiteral("Yönetici Kullanıcı"), edtYonetici);
    administratorLayout->addRow(QStringLiteral("Yönetici Şifresi"), edtYoneticiSifre);
    // An SQLite firm is a file: no server, no roles.
    administrator->setVisible(session.DBConn.isOpen() && session.DBConn.backend() == platform::Backend::Postgres);
    topLayout->addWidget(administrator);
    lblTableName = new QLabel(top);
    lblTableName->setObjectName(QStringLiteral("lblTableName"));
    QFont bold = lblTableName->font();
    bold.setBold(true);
    lblTableName->setFont(bold);
    topLayout->addWidget(lblTableName);
    prGenelBar = new QProgressBar(top);
    prGenelBar->setObjectName(QStringLiteral("prGenelBar"));
    prGenelBar->setTextVisible(false);
    topLayout->addWidget(prGenelBar);
    layout->addWidget(top);

    memoLog = new QPlainTextEdit(this);
    memoLog->setObjectName(QStringLiteral("memoLog"));
    memoLog->setReadOnly(true);
    memoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memoLog, 1);

    connect(tbBaslat, &QToolButton::clicked, this, &Tfsurumdegis::tbBaslatClick);
    connect(tbCikis, &QToolButton::clicked, this, &Tfsurumdegis::tbCikisClick);
}

Tfsurumdegis::~Tfsurumdegis() = default;

// Has to come before the start: run() passes a copy of the chooser to the upgrade, and a later
// change doesn't reach a run under way.
void Tfsurumdegis::setTableChooser(schema::SchemaUpgrade::TableChooser chooser)
{
    d->chooser = std::move(chooser);
}

void Tfsurumdegis::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Resetting the window then would wipe the log and the progress of a run.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfsurumdegis::FormShow()
{
    framework::paintInContentColour(d->session, *this);
    prGenelBar->setRange(0, 1);
    prGenelBar->setValue(0);
    lblTableName->setText(QStringLiteral("Lütfen işlemi başlatınız..."));
    memoLog->clear();
    if (const QScreen *desktop = screen()) {
        // The frame includes title bar and borders, and move() places the frame, so the whole
        // window is centred. In a free area of 1920 by 1040 a frame of 360 by 470 goes to 780,
        // 285.
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
}

// run() has no catch of its own; whatever is thrown in it arrives at runControlEvent.
void Tfsurumdegis::tbBaslatClick()
{
    framework::runControlEvent([this] { run(); });
}

// Serves both lives of the button, start and continue. A return before the button is disabled
// allows another start from the same window; after that point a run that doesn't finish leaves
// only closing, with Rejected.
void Tfsurumdegis::run()
{
    if (d->finished) {
        accept();
        return;
    }
    // Any answer but yes closes the window before a file or connection has been touched.
    if (core::MesajGoster(messages::BackUpFirst,
                          QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet) {
        reject();
        return;
    }
    if (!QFileInfo(systemDefinitionFile).isFile()) {
        core::UyariGoster(QStringLiteral("\"%1\" dosyası bulunamadı!!!")
                              .arg(QString::fromLatin1(schema::SystemDefinitionFileName).toUpper()));
        return;
    }
    // A file that cannot be opened leaves the start to be repeated.
    d->connAcc = std::make_unique<schema::SystemDefinition>(systemDefinitionFile);
    // Made before ownerConnection, which logs the move to roles. The memo is cleared along with it
    // because the new log counts its lines from 0.
    d->log = std::make_unique<WindowLog>(lblTableName, prGenelBar, memoLog);
    memoLog->clear();
    const platform::ConnectionSettings firm = d->session.DBConn.settings();
    bool moved = false;
    std::unique_ptr<platform::Database> owner;
    if (firm.backend == platform::Backend::Postgres) {
        // Null means the user has been told already. The start button is still enabled, so the
        // login can be corrected and tried again.
        owner = ownerConnection(moved);
        if (!owner)
            return;
    }
    tbBaslat->setEnabled(false);

    schema::UpgradeOptions options;
    options.seeds.today = d->session.Bugun;
    options.seeds.administratorPassword = administratorPassword;
    options.seeds.contentColour = int(d->session.slot<framework::Skin>().IcerikRengi);
    options.steps = &d->session.registry().part<schema::UpgradeSteps>();
    options.functions = &d->session.registry().part<core::SqlFunctions>();
    options.chooser = d->chooser;
    options.logFile = logFile;
    // Without an owner connection, as on SQLite, the run works on the session's own. The
    // definition file and the log are passed by reference and stay alive in Private.
    const schema::UpgradeRun::Outcome outcome =
        schema::UpgradeRun(owner ? *owner : d->session.DBConn, *d->connAcc, *d->log, std::move(options)).run();
    // Brings in the lines logged after the last change of label or bar.
    d->log->showNewLines();
    if (outcome != schema::UpgradeRun::Outcome::Finished)
        return;
    // The login the session came in with has no rights in a moved firm.
    const QString server = core::serverAddress(d->session, firm.host, firm.port);
    // Only a moved firm needs the new login; otherwise the test stops at `moved`. If the login
    // fails, `finished` stays false and the window closes with Rejected, although the upgrade
    // itself is done.
    if (moved && !core::VeritabaniBaglan(d->session, core::firmConnection(d->session, server, firm.database, firm.backend)))
        return;
    d->finished = true;
    tbBaslat->setText(QStringLiteral("     &Devam     "));
    tbBaslat->setEnabled(true);
    // Esc and the title bar still work, but from now on reject() turns them into Accepted.
    tbCikis->setEnabled(false);
    core::UyariGoster(messages::UpgradeDone);
}

// Uses two connections in turn: the administrator's to move the firm to its roles, then a second
// one for the run itself. Each failure handled here is shown to the user and gives null.
std::unique_ptr<platform::Database> Tfsurumdegis::ownerConnection(bool &moved)
{
    const platform::ConnectionSettings firm = d->session.DBConn.settings();
    const core::DatabaseLogin administrator =
        FirmOwner::administrator(d->session, edtYonetici->text(), edtYoneticiSifre->text());
    if (administrator.user.isEmpty()) {
        core::UyariGoster(QString::fromUtf8(FirmOwner::MissingAdministrator));
        return nullptr;
    }
    platform::Database admin;
    // Connecting has its own try block because a refused administrator login gets its own message
    // and no log line; failures after it are logged as part of the "Roller" step.
    try {
        admin.open(FirmOwner::administratorConnection(firm, administrator));
    } catch (const platform::DbError &e) {
        core::UyariGoster(QString::fromUtf8(FirmOwner::ConnectionFailed) + e.text());
        return nullptr;
    }
    const QString step = QStringLiteral("Roller");
    try {
        moved = FirmOwner::moveToRoles(d->session, admin, firm);
        if (moved)
            d->log->LogEkle(QStringLiteral("%1: firma kendi rollerine taşındı").arg(step));
        admin.close();
        auto owner = std::make_unique<platform::Database>();
        owner->open(FirmOwner::ownerConnection(firm, administrator));
        return owner;
    } catch (const std::exception &e) {
        const QString failure = step + QLatin1String(": ") + schema::upgradeErrorText(e);
        d->log->LogEkle(failure);
        // No label or bar change follows, so the failure line would stay out of the memo without
        // this call.
        d->log->showNewLines();
        core::UyariGoster(schema::upgradeFailureMessage(failure));
    }
    return nullptr;
}

void Tfsurumdegis::tbCikisClick()
{
    reject();
}

// QDialog sends Esc and the close button here as well. Without this override, closing after a
// finished run would return Rejected, and the caller would take the upgrade as not done.
void Tfsurumdegis::reject()
{
    if (d->finished)
        accept();
    else
        QDialog::reject();
}

} // namespace vexa::shell
