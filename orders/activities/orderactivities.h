#pragma once

#include "invoicing/slipform/tools/tfuretimhar_kur.h"

#include <QString>
#include <functional>

class QToolButton;
class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class DataGrid;
}
namespace vexa::platform {
class QueryDataset;
}

namespace vexa::orders {

class OrderDocument;

/// Aktivite_Refresh: the activities of order `sipno` (GORUSMELER by SIPNO,
/// the latest first) into `list`; an order not stored (`sipno` 0 or less)
/// lists none.
void refreshOrderActivities(platform::QueryDataset &list, double sipno);

/// The page "Aktivite" of the order form: "Yeni Aktivite", "E-Mail" and
/// "SMS" above the list and its double click, the quick activity of the
/// order (YeniGorusme), and the rate update of its lines (KurGuncelle,
/// "Kur Güncelle").
class OrderActivities final : public invoicing::RateUpdateTarget
{
public:
    OrderActivities(core::Session &session, OrderDocument &document, platform::QueryDataset &list, QWidget *form);

    /// The buttons above `grid` on `page` and the grid's double click.
    void build(QWidget &page, framework::DataGrid &grid);

    /// "Yeni Aktivite": a new activity card of the stored order.
    void sbAktiviteEkleClick();
    /// The activity of the list's row on its card.
    void DBGrid3DblClick();
    /// "E-Mail": the current activity mailed to the account.
    void sbEmailEkleClick();
    /// "SMS": "SMS Gönder" for the account's mobile number.
    void sbSMSGonderClick();
    /// A quick activity of the order of contact type `cIrtibat_Sekli` and
    /// state `cTakip_Kodu`, its code picked by the user; nothing while the
    /// order is inserted.
    void YeniGorusme(const QString &cIrtibat_Sekli, const QString &cTakip_Kodu);
    /// The slots' rates into the lines of their currencies, then the order
    /// totalled again.
    void KurGuncelle(double nd1, double nd2, double nd3, double nd4) override;
    /// "Kur Güncelle": the rate dialog for this order.
    void KurGncelle1Click();

    /// Reads the list again (the form's Aktivite_Refresh).
    std::function<void()> refresh;

    QToolButton *sbAktiviteEkle = nullptr;
    QToolButton *sbEmailEkle = nullptr;
    QToolButton *sbSMSGonder = nullptr;

private:
    double sipno() const;
    QString kodu() const;

    core::Session &m_session;
    OrderDocument &m_document;
    platform::QueryDataset &m_list;
    QWidget *m_form;
};

} // namespace vexa::orders
