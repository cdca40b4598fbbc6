#pragma once

#include "schema/schemaupgrade.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// "Sürüm Güncelleme": the upgrade run (schema::UpgradeRun) on the
/// session's firm, started by the user after the backup warning, with the
/// current step on its label, the rebuilt tables on its bar and the log in
/// its memo. On PostgreSQL the run works on a connection of its own as the
/// firm's owner, through the server's administrator typed into the window
/// (or the installation's); a firm of an older program gets its roles
/// first, and the session then works on as the installation's new login of
/// the firm. It closes with Accepted once the run finished ("&Devam"),
/// otherwise with Rejected, and the caller then ends the program.
class Tfsurumdegis : public QDialog
{
public:
    explicit Tfsurumdegis(core::Session &session, QWidget *parent = nullptr);
    ~Tfsurumdegis() override;

    /// The logged-in user, set by the caller.
    QString FcUser;
    /// The system-definition file (VXSys.db beside the program).
    QString systemDefinitionFile;
    /// Where the run's log is written (SurumLog.txt in the data folder).
    QString logFile;
    /// The administrator's password when the run adds him (the
    /// installation's initial one).
    QString administratorPassword;

    /// The "/VERS" chooser of the tables to rebuild.
    void setTableChooser(schema::SchemaUpgrade::TableChooser chooser);

    void tbBaslatClick();
    void tbCikisClick();
    /// A finished run closes with Accepted, whatever closes the window.
    void reject() override;

    QToolBar *ToolBar1;
    QToolButton *tbBaslat;
    QToolButton *tbCikis;
    /// The server's administrator, on a PostgreSQL firm only.
    QLineEdit *edtYonetici;
    QLineEdit *edtYoneticiSifre;
    QLabel *lblTableName;
    QProgressBar *prGenelBar;
    QPlainTextEdit *memoLog;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void run();
    /// The firm's owner's connection on PostgreSQL, the firm moved to its
    /// roles first when it has none (`moved`); none (told) when it cannot
    /// be had.
    std::unique_ptr<platform::Database> ownerConnection(bool &moved);

    struct Private;
    std::unique_ptr<Private> d;
};

/// The log path of the session's data folder (beside SistemYolu).
QString upgradeLogFile(const core::Session &session);

} // namespace vexa::shell
