#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {
class DataGrid;
}

namespace vexa::stock {

class BulkSerialEntry;
struct SerialEntryLine;

/// "Toplu Seri Numara Girişi": the serials of one document line, typed,
/// generated from a start serial or picked from those in stock, put back
/// into the document's serial memory by "Kaydet" when they pass its
/// checks (BulkSerialEntry). A count line's dialog (`Tftopluserino2`) has
/// neither labels' printing, the multi-pick nor the picker, and no stock
/// check.
class Tftopluserino : public QDialog
{
public:
    Tftopluserino(core::Session &session, platform::Dataset &memory, const SerialEntryLine &line,
                  QWidget *parent = nullptr);
    ~Tftopluserino() override;

    BulkSerialEntry &entry() const;
    /// Appends a serial (the multi-pick's); a blank one is ignored.
    void SatirEkle(const QString &serial);

    void btnOlusturClick();
    void BitBtn1Click();
    void sbSilClick();
    void sbTopluSecClick();
    /// "Barkod Basımı": the serial labels of the rows, for the line's item.
    void btnBarkodClick();
    void KaydetClick();
    /// The serial column's picker (F6 or its button): the serials in stock
    /// before the line; the chosen one replaces the current row's.
    void pickSerial();

    QToolBar *ToolBar1;
    QAction *btnKaydet;
    QAction *btnBarkod;
    QAction *btnCikis;
    QLabel *lblStokKod;
    QLabel *lblMiktar;
    QLineEdit *edtSeriNo;
    QPushButton *btnOlustur;
    QPushButton *BitBtn1;
    framework::DataGrid *cxGrid1;
    QToolButton *sbSil;
    QToolButton *sbTopluSec;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the dialog modally for the current line of `lines`, keyed by
/// `cRefField` ("REFNO", or "UREFNO" for a work order): a line whose key or
/// quantity is below 1 warns "Miktar veya refno 1 den küçük" and opens
/// nothing. True when the serials were saved into `memory`.
bool topluserinoAc(core::Session &session, const QString &cRefField, platform::Dataset &memory,
                   platform::Dataset &lines);
/// The count line's variant: nothing, silently, for a line whose REFNO or
/// DEPOSAY is below 1.
bool topluserino2Ac(core::Session &session, platform::Dataset &memory, platform::Dataset &lines);

} // namespace vexa::stock
