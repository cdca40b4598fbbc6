#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

struct ConsignmentOptions;

/// How the consignment balances open: the account and the stock code their
/// conditions start with (the waybill's "Konsinye Liste" gives its account).
struct ConsignmentOpening
{
    QString cKodu{};
    QString cStokKod{};

    static ConsignmentOpening fromCall(const core::OpenerCall &call);
};

/// "Konsinye Ürünler Listesi": the consignment lines under the conditions
/// (query block STOKKONSINYE) per stock and account on the page "Konsinye
/// Bakiye", given ("Verilen"), received ("Alınan") and given less received
/// ("Bakiye") with their sums, and one by one on the page "Konsinye
/// Liste"; quantities as entered, in the session's quantity decimals. The
/// lists are read when the window opens and on "Liste", which shows both
/// pages; " Konsinye Liste " prints the balances under the window's caption.
class TfStokKonsinye : public framework::ListReportWindow
{
public:
    explicit TfStokKonsinye(core::Session &session, QWidget *parent = nullptr);
    ~TfStokKonsinye() override;

    QString cKodu;
    QString cStokKod;

    /// MasterShow: the conditions' defaults, the presets, then the lists.
    void FormShow() override;

    ConsignmentOptions options() const;

    /// Reads both lists.
    void KonsinyeSorgu();
    /// "Liste": the lists, both pages shown, "Konsinye Bakiye" active.
    void tbListeClick();
    /// "Çıkış" / "Geri".
    void tbcikisClick();

    /// The page "Konsinye Liste" and its lines.
    QWidget *cxTabSheet3;
    platform::QueryDataset &lines() const;
    framework::GridLevel &linesLevel() const;

protected:
    void SorguAc() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the consignment balances as a child window (`StokKonsinyeAc`).
TfStokKonsinye *StokKonsinyeAc(core::Session &session, const ConsignmentOpening &opening);

} // namespace vexa::stock
