#pragma once

#include <QWidget>

#include <memory>

class QTimer;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
class MemoryDataset;
}

namespace vexa::framework {
class DataGrid;
}

namespace vexa::stock {

/// "Bakiye Bilgisi": the floating balance of one stock card, always on
/// top. It closes itself after two seconds unless the user clicks its grid,
/// and opens again where the user last left it (FORMPOS "fBakiyeDurum").
class TfBakiyeDurum final : public QWidget
{
public:
    /// How long the window stays unless clicked.
    static constexpr int ClosingDelay = 2000;

    TfBakiyeDurum(core::Session &session, const QString &stockCode, QWidget *parent = nullptr);
    ~TfBakiyeDurum() override;

    /// The lines: TARIH, KOD, ACIKLAMA, BAKIYE, DURUM.
    platform::MemoryDataset &durum() const;

    QTimer *Timer1;
    framework::DataGrid *cxGrid1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// `BakiyeDurumAc` for "STOK": the floating balance of `stockCode`, or of
/// the STOKKOD at the cursor of `rows` for a blank code; nothing without
/// either. The window frees itself when it closes.
TfBakiyeDurum *BakiyeDurumAc(core::Session &session, const QString &stockCode, const platform::Dataset *rows = nullptr);

} // namespace vexa::stock
