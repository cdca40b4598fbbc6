#pragma once

#include "framework/documents/documentchooser.h"

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

class DataGrid;

/// The template chooser ("Belge Seçim") that the Word, Excel and PDF output
/// of a record shows before it writes a document: the record's stored
/// documents, the template of its kind and the name of the output, which it
/// registers in the store. The caller fills the request, shows it modally,
/// and on OK copies the template (`templatePath`) to `cDocPath` and fills
/// it.
class Tfbelgesec : public QDialog
{
public:
    Tfbelgesec(core::Session &session, ChooserRequest request, QWidget *parent = nullptr);
    ~Tfbelgesec() override;

    /// The output file's full path in the store, once registered.
    QString cDocPath;
    /// With registerLater a new output is not registered on OK: cDocName
    /// holds its name and cDocPath the path it gets, and the caller
    /// registers it (chooser().registerOutput) once the file is written.
    /// cDocName stays empty for a document the record has already.
    bool registerLater = false;
    QString cDocName;
    /// The template to copy (the hint of lblSablon).
    QString templatePath() const;
    const DocumentChooser &chooser() const;
    platform::QueryDataset &qbelge() const;

    /// The list and the template of the request; run when the dialog shows.
    void FormShow();

    // The commands, under the design's names.
    /// "Şablon Seç": another template file.
    void SpeedButton1Click();
    /// "Dosya Seç" and a double click: the output overwrites that document.
    void DosyaSecClick();
    /// "Dosya Aç".
    void DosyaAcClick();
    /// "Dosya Sil": the row goes, the file stays.
    void DosyaSilClick();
    /// "&Tamam" and Enter: registers the output and ends the dialog; a
    /// template's name is refused ("Dosya adı olarak bir şablon adı
    /// belirtilmiş").
    void TamamClick();

    QToolBar *ToolBar1;
    QAction *btnTamam;
    QAction *btnVazgec;
    QLineEdit *Edit1;
    QLabel *lblSablon;
    QToolButton *SpeedButton1;
    DataGrid *DBGrid1;
    QMenu *PopupMenu1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setTemplate(const QString &path);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
