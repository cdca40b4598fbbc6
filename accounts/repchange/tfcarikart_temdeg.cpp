/*
 * Runs the window that hands customer cards to another representative, and registers it as a form
 * class. SorguAc reads the page into a RepresentativeChange, stops early on equal codes or missing
 * rights, asks the user, and only then calls changeRepresentative. What the change reaches is
 * decided there; this code handles the page and the messages.
 */
#include "accounts/repchange/tfcarikart_temdeg.h"

#include "accounts/accountsmessages.h"
#include "accounts/repchange/representativechange.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/screens/conditionpage.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"

#include <QDebug>
#include <memory>

namespace vexa::accounts {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ListReportButton;

const QString Warning = u"Uyarı"_s;

void tell(const QString &text)
{
    core::MesajGoster(text, Warning, core::MesajTipi::Tamam);
}

const framework::ListReportDeclaration RepresentativeChangeWindow{
    .name = "fcarikart_temdeg",
    .query = "CARIKART_TEMDEG",
    .pageControl = nullptr,
    .queryPage = "Panel1",
    .listPage = nullptr,
    .buttons = {ListReportButton::list("ToolButton3", "     &Tamam     "), ListReportButton::exit("ToolButton4", "Çı&kış")},
};

} // namespace

Tfcarikart_temdeg::Tfcarikart_temdeg(core::Session &session, QWidget *parent)
    : ListReportWindow(session, RepresentativeChangeWindow, parent)
{
}

RepresentativeChange Tfcarikart_temdeg::change() const
{
    const framework::ConditionPage &page = conditionPage();
    RepresentativeChange c;
    c.oldCode = page.text(u"Edit1"_s);
    c.newCode = page.text(u"Edit2"_s);
    // Ties a KART column to the edit that narrows it. Blank edits are passed on too, because
    // representativeCards skips them.
    const struct
    {
        const char *column;
        const char *edit;
    } narrowing[] = {{"OZELKOD1", "Edit3"},        {"OZELKOD2", "Edit4"},         {"OZELKOD3", "Edit5"},
                     {"GRKOD", "edtGrupKod"},      {"BOLGEKOD", "edtBolgeKod"},   {"OZELKODP1", "edtpOkod1"},
                     {"OZELKODP2", "edtpOkod2"},   {"OZELKODP3", "edtpOkod3"},    {"GRKOD2", "edtPgrKod2"},
                     {"GRKOD3", "edtPgrKod3"},     {"SEMT", "edSemt"},            {"SEHIR", "edSehir"}};
    for (const auto &n : narrowing)
        c.narrowing.append({QLatin1String(n.column), page.text(QLatin1String(n.edit))});
    return c;
}

void Tfcarikart_temdeg::SorguAc()
{
    // Read once, so the codes named in the question are the ones changeRepresentative gets.
    const RepresentativeChange c = change();
    if (sameRepresentative(c)) {
        tell(messages::OtherRepresentative);
        return;
    }
    // Without a single permitted kind there is no card to change, so the user is told before being
    // asked.
    if (updatableKinds(session()).isEmpty()) {
        core::UyariGoster(QStringLiteral("Bu bölüm için yetkiniz yok"));
        return;
    }
    if (core::MesajGoster(QStringLiteral("Temsilci kodu  ") + c.oldCode + QStringLiteral("  olan müşteri kartlarının temsilci kodu  ")
                              + c.newCode + QStringLiteral("  olarak değiştirilecektir. Devam?"),
                          Warning, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    try {
        changeRepresentative(session(), c);
    } catch (const platform::DbError &e) {
        // The details go to the log only. The user sees a general message, and the edits keep
        // their codes for another try.
        qWarning().noquote() << "Temsilci değişikliği tamamlanamadı:" << e.details();
        tell(messages::RepresentativesNotChanged);
        return;
    } catch (const platform::UserError &e) {
        qWarning().noquote() << "Temsilci değişikliği tamamlanamadı:" << e.details();
        tell(messages::RepresentativesNotChanged);
        return;
    }
    tell(messages::RepresentativesChanged);
    conditionPage().setText(u"Edit1"_s, QString());
    conditionPage().setText(u"Edit2"_s, QString());
}

void registerRepresentativeChange(core::Registry &registry)
{
    registry.part<framework::FormClasses>().registerClass(QStringLiteral("Tfcarikart_temdeg"), [](core::Session &session) {
        auto form = std::make_unique<Tfcarikart_temdeg>(session);
        // The unique_ptr still owns the form here, so it is destroyed if FormShow throws; release
        // then passes ownership to the caller.
        form->FormShow();
        return form.release();
    });
}

} // namespace vexa::accounts
