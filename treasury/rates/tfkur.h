#pragma once

#include "framework/forms/tfmastgrid.h"

#include <memory>

namespace vexa::platform {
class QueryDataset;
}
namespace vexa::shell {
struct MenuRequest;
}

namespace vexa::treasury {

/// The manual rate entry "Günlük Kur Bilgi Girişi": the rows of KUR, newest
/// day first, edited in the grid. A day and currency is entered once (not
/// in KUR, nor among the window's own rows); a row needs a selling rate
/// above 0, and a rate KUR cannot take (StoredNumber::Rate) is refused as
/// its row is posted. The rows go into a cache, applied to KUR in one
/// transaction when the window closes. A row the database refuses then is
/// shown with its reason, and the user corrects it (the window stays open),
/// overwrites the stored rate of its day and currency, or discards it;
/// discarding always lets the window close.
class Tfkur final : public framework::TFmastgrid
{
public:
    static constexpr const char *Module = "M_GENEL_KUR_TAKIBI";

    explicit Tfkur(core::Session &session, QWidget *parent = nullptr);
    ~Tfkur() override;

    platform::QueryDataset &kur() const;
    /// Rows kept for the database, not written yet.
    qsizetype pendingRows() const;

    void MasterShow() override;
    /// The currency lookup on DOVIZ, the current code as search text.
    void DBGrid1EditButtonClick() override;
    /// Posts the row being edited and applies the cached rows; the window
    /// stays open only when the user chooses so, to correct a refused row.
    void FormClose(QCloseEvent &event) override;

    void kurNewRecord();
    /// The code must be a DOVIZ code and the pair new; else the change is
    /// cancelled (Abort).
    void kurDOVKODChange();
    void kurTARIHChange();
    /// "1" when the row's day and currency are neither in KUR nor on another
    /// row of the window, else "0" after "Aynı bilgi daha önce girilmiş".
    QString kurkont();
    /// Refuses a row without its day or currency ("Eksik bilgi girdiniz"),
    /// without a selling rate ("Satış kuru girilmemiş") or outside the
    /// active period.
    void kurBeforePost();
    void kurBeforeDelete();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Menu code "3405": opens the window.
void kurAc(const shell::MenuRequest &request);

} // namespace vexa::treasury
