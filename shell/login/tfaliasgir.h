#pragma once

#include "shell/login/firmaliases.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// "Firma bağlantı bilgileri": completes an alias that firma.txt lacks with
/// its server, database and the server's kind (PostgreSQL or SQLite; an
/// SQLite firm's database is its file and it has no server). Enter acts as
/// Tamam, Esc as Çıkış.
class Tfaliasgir : public QDialog
{
public:
    explicit Tfaliasgir(core::Session &session, QWidget *parent = nullptr);

    /// Shows `alias`; a blank server becomes "127.0.0.1", a missing kind
    /// PostgreSQL.
    void setAlias(const FirmAlias &alias);
    /// The alias as the entries hold it, the kind written out.
    FirmAlias alias() const;

    QToolBar *ToolBar1;
    QToolButton *btnTamam;
    QToolButton *btnCikis;
    QLabel *lblAlias;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QComboBox *cbSurucu;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cbSurucuChange();

    core::Session &m_session;
};

} // namespace vexa::shell
