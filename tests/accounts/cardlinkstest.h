#pragma once

#include "accounts/card/accountcardrefresh.h"
#include "accounts/cardlinks/cardlinks.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "core/messages/messageservice.h"
#include "tests/core/sessiontest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace vexa::testing {

/// A window standing for the account card that opened a form: it counts
/// what it was asked to re-read.
class OpeningCard final : public QWidget, public accounts::AccountCardRefresh
{
public:
    QStringList refreshed;

    void Sikayet_Refresh(double) override { refreshed << QStringLiteral("Sikayet"); }
    void Aktivite_Refresh() override { refreshed << QStringLiteral("Aktivite"); }
    void Kisiler_Refresh(const QString &) override { refreshed << QStringLiteral("Kisiler"); }
    void Adresler_Refresh() override { refreshed << QStringLiteral("Adresler"); }
    void CarikartRL_Refresh() override { refreshed << QStringLiteral("CarikartRL"); }
    void Kisit_Refresh() override { refreshed << QStringLiteral("Kisit"); }
    void Teklif_Refresh() override { refreshed << QStringLiteral("Teklif"); }
    void Firsat_Refresh() override { refreshed << QStringLiteral("Firsat"); }
    void Siparis_Refresh() override { refreshed << QStringLiteral("Siparis"); }
    void uyari_refresh() override { refreshed << QStringLiteral("uyari"); }
    void belge_refresh() override { refreshed << QStringLiteral("belge"); }
    void digertelefon_refresh() override { refreshed << QStringLiteral("digertelefon"); }
    void Detay_Refresh() override { refreshed << QStringLiteral("Detay"); }
};

/// A firm whose user "7" holds every action of the account card and of
/// the two discount modules, with the card-link openers registered.
class CardLinksTest : public SessionTest
{
protected:
    static constexpr const char *CardModule = "M_CARI_KART";

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *module : {"M_CARI_KART", "M_TNM_KARTISK", "M_TNM_VADEISK"})
            grant(QLatin1String(module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        accounts::registerCardLinks(session().registry());
    }

    void insertCard(const QString &kodu, const QString &ckp = QStringLiteral("K"))
    {
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES (:KODU, :KODU, :CKP)"),
                  {{QStringLiteral("KODU"), kodu}, {QStringLiteral("CKP"), ckp}});
    }

    /// Saves the form's record as "&Kaydet" does; false when refused.
    template<typename Form>
    bool save(Form &form)
    {
        return run([&] { form.btnpostClick(); });
    }

    template<typename Form>
    static void set(Form &form, const QString &field, const QVariant &value)
    {
        form.dSet.fieldByName(field).setValue(value);
    }

    /// Closes a form as its window's close button does, dropping what it
    /// did not save, and lets it go; the messages start again.
    void closeWindow(QWidget *form)
    {
        QPointer<QWidget> window(form);
        messages.answer(core::mesajSonucu::Hayir);
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete window.data();
        messages.clear();
    }
};

} // namespace vexa::testing
