#pragma once

#include "framework/forms/listreportwindow.h"

class QLabel;

namespace vexa::stock {

struct NonMovingStockOptions;

/// "Hareket Görmeyen Stoklar Listesi": the stock cards without a movement
/// (of the chosen kind) in the days up to a reference date, under the
/// conditions of query block STOK_HAREKETSIZ_RAP; the columns, and the
/// select list, are the list design L_STOK_HARSIZ's.
class Tfstok_hareketsiz_rap : public framework::ListReportWindow
{
public:
    explicit Tfstok_hareketsiz_rap(core::Session &session, QWidget *parent = nullptr);

    /// The conditions as the page holds them.
    NonMovingStockOptions options() const;
    /// "Kayıt sayısı : " and the rows listed.
    QLabel &lblKayitsay() const;

    /// "Rapor": asks for a title, then the grid's report under it.
    void tbRapor1Click();

protected:
    /// A missing reference date warns "Referans tarihini giriniz", days not
    /// above 0 "Gün giriniz", and the conditions stay; more days than the
    /// list takes are set back in the field.
    void SorguAc() override;

private:
    QLabel *m_count = nullptr;
};

/// Opens the list as a child window.
Tfstok_hareketsiz_rap *stok_hareketsiz_rapAc(core::Session &session);

} // namespace vexa::stock
