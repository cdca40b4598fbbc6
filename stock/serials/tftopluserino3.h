#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QAction;
class QLineEdit;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class DataGrid;
}

namespace vexa::stock {

class BulkSerialEntry;

/// "Çoklu Seri No Seçim": the serials in stock before the entry's line,
/// narrowed to those holding the text of "Seri No :", several chosen at
/// once.
class Tftopluserino3 : public QDialog
{
public:
    Tftopluserino3(core::Session &session, const BulkSerialEntry &entry, QWidget *parent = nullptr);
    ~Tftopluserino3() override;

    /// "Listele": the list read again.
    void ListeleClick();
    void TumunuSecClick();
    void TumunuKaldirClick();
    /// The selected serials, in the list's order.
    QStringList selectedSerials() const;

    QToolBar *ToolBar1;
    QAction *btnTamam;
    QAction *btnCikis;
    QLineEdit *edtSeriNo;
    framework::DataGrid *cxGrid1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Shows the multi-pick for the entry's line; the serials chosen with
/// "Tamam", none on "Çıkış".
QStringList topluserino3Ac(core::Session &session, const BulkSerialEntry &entry, QWidget *parent);

} // namespace vexa::stock
