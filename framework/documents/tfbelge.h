#pragma once

#include "framework/forms/tfbaseform.h"

#include <QStringList>
#include <memory>

class QAction;
class QFrame;
class QMenu;
class QToolBar;
class QToolButton;

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

class DocumentDropGrid;
class GridLevel;

/// The store-wide list of documents ("Döküman Yönetimi", menu "3417"):
/// every stored document but those of quotation cost studies, to open, add,
/// delete and describe, and new Word and Excel documents started from the
/// templates "MASTER.DOC" and "MASTER.XLS" of the template folder. Files
/// dropped on the list are stored in a folder the user picks.
class Tfbelge : public TfBaseForm
{
public:
    explicit Tfbelge(core::Session &session, QWidget *parent = nullptr);
    ~Tfbelge() override;

    /// Paints the form and opens the list.
    void FormShow() override;
    /// Reads the list again, staying on the row it stood on.
    void refreshCurrentRow();
    platform::QueryDataset &qBelge() const;
    GridLevel &cxGrid1DBTableView1() const;

    // The commands, under the design's names.
    /// Opens the document of the current row ("Birlikte aç", Enter, a double click).
    void BirlikteAcClick();
    /// "Varolan dosyayı listeye ekle": stores a file the user chooses.
    void DokEkleButtonClick();
    /// "Satır iptal" and "İptal": deletes the row, then, once the row is
    /// gone, the file too when the user wants that.
    void satir_iptalbuttonClick();
    /// "Yeni excel belgesi" and "Yeni word belgesi": a copy of the master
    /// template in the store's root, opened.
    void xlsButtonClick();
    void wordbuttonClick();
    /// "Düzelt": the properties form of the row.
    void DuzeltClick();
    void filesDropped(const QStringList &files);

    QToolBar *ToolBar1;
    QAction *btnCikis;
    QFrame *Panel1;
    QToolButton *DokEkleButton;
    QToolButton *satir_iptalbutton;
    QToolButton *xlsButton;
    QToolButton *wordbutton;
    DocumentDropGrid *cxGrid1;
    QMenu *PopupMenu1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void newDocument(const QString &extension);
    /// Opens the list again on its last row, where a new document is.
    void reopenAtLast();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
