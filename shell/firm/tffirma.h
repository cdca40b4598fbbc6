#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QAction;
class QMenu;
class QTabWidget;
class QToolBar;

namespace vexa::framework {
class DbImage;
}

namespace vexa::shell {

class CompanyRecord;

/// "Firma Bilgileri": the firm's own record (CompanyRecord) on two pages,
/// its data and its logo, the logo cut, copied and pasted through the
/// clipboard. The buttons follow the row's state; closing with changes asks
/// whether to save them (Evet saves, Hayır drops them, Vazgeç stays).
class Tffirma final : public framework::TfBaseForm
{
public:
    explicit Tffirma(core::Session &session, QWidget *parent = nullptr);
    ~Tffirma() override;

    CompanyRecord &record() const;

    /// The content colour, the first page, the row read (a new one in an
    /// empty table).
    void FormShow() override;
    void FormClose(QCloseEvent &event);
    void btneditClick();
    void btnpostClick();
    void btncancelClick();
    void btnCikisClick();
    void dSourceStateChange();
    void Kes1Click();
    void Kopyala1Click();
    void Yaptr1Click();
    void emizle1Click();

    QToolBar *ToolBar1;
    QAction *btnedit;
    QAction *btnpost;
    QAction *btncancel;
    QAction *btnCikis;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    framework::DbImage *DBImage1;
    QMenu *PopupMenu1;
    QAction *Kes1;
    QAction *Kopyala1;
    QAction *Yaptr1;
    QAction *emizle1;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::shell
