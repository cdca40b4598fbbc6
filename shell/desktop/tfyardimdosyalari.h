#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QWidget;

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::framework {
class DataGrid;
}

namespace vexa::shell {

/// "Yardım Dosyaları": the PDF documents of the help folder (yardimPath),
/// by name; a double click opens one with the desktop's program for it.
class TfYardimDosyalari final : public framework::TfBaseForm
{
public:
    /// The list's width; the side panel centres it in the window.
    static constexpr int ListWidth = 500;

    explicit TfYardimDosyalari(core::Session &session, QWidget *parent = nullptr);
    ~TfYardimDosyalari() override;

    /// The help folder.
    QString cYardimPath;
    /// The file names, field ACIKLAMA.
    platform::MemoryDataset &dbYardim() const;

    void MasterShow();
    /// Appends the PDF files of `folder` to the list.
    void YardimAllFiles(const QString &folder);
    /// Opens the current file, when it is still there.
    void cxGrid1DBTableView1DblClick();

    QWidget *Panel3;
    framework::DataGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the help-file list.
TfYardimDosyalari *YardimDosyalariAc(core::Session &session);

} // namespace vexa::shell
