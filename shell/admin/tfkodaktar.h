#pragma once

#include "shell/admin/koddegistir.h"

#include <QDialog>

class QAction;
class QLabel;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class TaComboEdit;
}

namespace vexa::shell {

/// "Kod Değiştir": the old and the new code of one kind (`target`, set by
/// the caller with FcDefDeger and the mode flags), renamed by "Değiştir"
/// through KodDegistir. Renaming a district (FlSemt) also takes its city
/// and county, renaming a county (FlIlce) its city; the code lookups then
/// offer the city's codes. Without a master table the dialog closes at once.
class Tfkodaktar final : public QDialog
{
public:
    explicit Tfkodaktar(core::Session &session, QWidget *parent = nullptr);
    ~Tfkodaktar() override;

    /// Caption, master table, key column and code list (Fcbaslik, FcDosya,
    /// FcKod, FcEkSart).
    RenameTarget target;
    /// The old code the dialog starts with.
    QString FcDefDeger;
    bool FlSemt = false;
    bool FlIlce = false;

    void FormShow();
    /// Runs the rename with its question and its report; the dialog stays open.
    void btnDegistirClick();
    void btnCikisClick();

    QToolBar *ToolBar1;
    QAction *btnDegistir;
    QAction *btnCikis;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *lblFirma;
    QLabel *lblIlce;
    framework::TaComboEdit *Edit1;
    framework::TaComboEdit *Edit2;
    framework::TaComboEdit *EdtFirma;
    framework::TaComboEdit *edtIlce;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// The edit's lookup, in district or county mode under the entered city.
    void lookUp(framework::TaComboEdit *edit, const QString &table, const QString &key,
                const platform::SqlCondition &filter);
    RenameScope scope() const;

    core::Session &m_session;
    bool m_shown = false;
};

} // namespace vexa::shell
