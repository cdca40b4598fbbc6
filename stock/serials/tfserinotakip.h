#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

class QLineEdit;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::stock {

struct SerialTrackingOptions;

/// "Seri No Takip": the stored serials with the movement, document, account
/// and item of each under the conditions of query block SERINOTAKIP, in the
/// list design L_STOKHAR_SER (serialTrackingStatement), and under them the
/// current serial's entries and exits (L_STOKHAR_SER2), which follow the
/// list while it shows. "Seri No Ara" moves to the first serial beginning
/// with the text typed; "Barkod Basımı" prints the current serial's label,
/// "Serino Bakiye" lists the serials' balances (STOKSNO_VIEW).
class Tfserinotakip : public framework::ListReportWindow
{
public:
    explicit Tfserinotakip(core::Session &session, QWidget *parent = nullptr);
    ~Tfserinotakip() override;

    /// The opening's conditions: the account and the waybill's number.
    void setConditions(const QString &cCariKod, const QString &cEvrakNo);
    /// The conditions as the page holds them.
    SerialTrackingOptions options() const;

    /// "Barkod Basımı": the label dialog on the current row's serial (none
    /// when it is blank) and item.
    void tbBarkodClick();
    /// "Serino Bakiye": the serials' balances by serial in a lookup list.
    void tbBakiyeClick();
    /// "Seri No Ara": a text that is not blank moves the list to the first
    /// serial beginning with it, ignoring case; no match leaves it.
    void edtAraChange(const QString &text);

    /// The current serial's entries ("Giriş Hareketleri") and exits
    /// ("Çıkış Hareketleri").
    platform::QueryDataset &entries() const;
    platform::QueryDataset &exits() const;

    QLineEdit *edtAra = nullptr;
    framework::DataGrid *cxGrid2 = nullptr;
    framework::DataGrid *cxGrid3 = nullptr;

protected:
    void SorguAc() override;

private:
    /// Reads the movement lists of the current row's serial.
    void followSerial();

    struct Private;
    std::unique_ptr<Private> d;
};

/// How the tracking window opens: from the menu with no conditions, from a
/// waybill with its account and number.
struct SerialTrackingOpening
{
    QString cCariKod{};
    QString cEvrakNo{};

    static SerialTrackingOpening fromCall(const core::OpenerCall &call);
};

/// Opens the tracking window as a child window with the opening's
/// conditions (`serinotakipAc`).
Tfserinotakip *serinotakipAc(core::Session &session, const SerialTrackingOpening &opening);

} // namespace vexa::stock
