#pragma once

#include <memory>

class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;
class QuotationPanels;
class Tfteklif;

/// The buttons of the quotation's side pages "Aktiviteler" ("Faks",
/// "E-Mail", "Yeni Aktivite", "SMS") and "Opsiyonel" ("Yeni Opsiyon"), and
/// the double clicks on their lists, each for the quotation shown and its
/// account.
class QuotationActivities
{
public:
    QuotationActivities(core::Session &session, Tfteklif &form, QuotationDocument &document, QuotationPanels &panels);
    ~QuotationActivities();
    QuotationActivities(const QuotationActivities &) = delete;
    QuotationActivities &operator=(const QuotationActivities &) = delete;

    /// Once the side pages are made: their buttons and double clicks.
    void build();

    /// "Faks": AktiviteKaydiEkle with the fax channel IRTFAXKOD and state
    /// AKTFAXKOD, once the quotation is stored (nothing on a new one); a
    /// missing parameter says 'Lütfen "Aktivite" parametrelerini kontrol
    /// ediniz'; the user picks the activity kind, the activity is written
    /// for the account and the quotation and the list read again.
    void sbFaxEkleClick();
    /// "E-Mail": a mail to the account's EMAIL about TEKLIFKONU, its
    /// activity tied to the quotation.
    void sbEmailEkleClick();
    /// "SMS": "SMS Gönder" for the account's mobile number.
    void sbSMSGonderClick();
    /// "Yeni Aktivite": a new activity card of the account and the
    /// quotation, with its tracking reference.
    void sbAktiviteEkleClick();
    /// The activity of the list's row on its card.
    void DBGrid3DblClick();
    /// "Yeni Opsiyon": a new optional item of the stored quotation ("Önce
    /// kaydetmelisiniz" while it is new or has changes not saved).
    void sbOpsiyonEkleClick();
    /// The optional item of the list's row on its form.
    void DBGridOpsiyonDblClick();

    QToolButton *sbFaxEkle = nullptr;
    QToolButton *sbEmailEkle = nullptr;
    QToolButton *sbAktiviteEkle = nullptr;
    QToolButton *sbSMSGonder = nullptr;
    QToolButton *sbOpsiyonEkle = nullptr;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
