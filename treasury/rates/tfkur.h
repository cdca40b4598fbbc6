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
/// day first, edited in the grid. A day and currency is entered once; the
/// rows go into a cache, applied to KUR in one transaction when the window
/// closes. A refused row is reported and the window stays open with every
/// change kept. A rate KUR cannot take (StoredNumber::Rate) is refused as
/// its row is posted.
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
    /// Applies the cached rows; a refusal keeps the window open.
    void FormClose(QCloseEvent &event) override;

    void kurNewRecord();
    /// The code must be a DOVIZ code and the pair new; else the change is
    /// cancelled (Abort).
    void kurDOVKODChange();
    void kurTARIHChange();
    /// "1" when the row's day and currency are not in KUR, else "0" after
    /// "Aynı bilgi daha önce girilmiş".
    QString kurkont();
    void kurBeforePost();
    void kurBeforeDelete();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Menu code "3405": opens the window.
void kurAc(const shell::MenuRequest &request);

} // namespace vexa::treasury
