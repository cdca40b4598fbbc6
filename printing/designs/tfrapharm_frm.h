#pragma once

#include "framework/lists/printlist.h"
#include "printing/designs/designeditorwindow.h"

#include <memory>

class QComboBox;
class QToolButton;

namespace vexa::printing {

class FormDesignEdit;

/// "Rapharm Form Dizaynı": the form-design editor over FormDesignEdit, on
/// the design list's current design (`Rkodu`, `Rapno`, set before it is
/// shown). The master panel from "Form Kodu" to "Kağıt Kaynağı" (the font
/// set with "..."; the printer picked among the installed ones or typed),
/// the field rows in the grid with the table lookup on "Dosya" and the field
/// lookup on "Saha , Fonksiyon" (the button or F6); "Excel" exports the
/// rows, "Önizleme" prints the design list's document with this design.
class Tfrapharm_frm final : public DesignEditorWindow
{
public:
    /// `document` is what the design list was opened with.
    Tfrapharm_frm(core::Session &session, const framework::PrintListRequest &document, QWidget *parent = nullptr);
    ~Tfrapharm_frm() override;

    QString Rkodu;
    QString Rapno;

    FormDesignEdit &edit() const;

    /// Opens the design: the master in edit, the rows sorted.
    void FormShow();

    void btnyeniClick() override;
    /// Deletes the design after the two questions ("Dikkat"), then closes.
    void btniptalClick() override;
    void btneditClick() override;
    void btnpostClick() override;
    void btncancelClick() override;
    void btnExcelClick();
    void btnOnizlemeClick();
    /// "...": the font dialog.
    void btnFontClick();
    /// "Satır iptal".
    void SpeedButton1Click();

    QComboBox *edtYazici;
    QToolButton *btnFont;
    QToolButton *SpeedButton1;

protected:
    void showEvent(QShowEvent *event) override;
    void rowLookup(const QString &fieldName, QWidget *editor) override;
    void rowDelete() override;
    void closeEditor() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::printing
