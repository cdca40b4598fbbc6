#include "accounts/card/accountcards.h"

#include "accounts/card/accountcode.h"
#include "accounts/card/tfcarikart2.h"
#include "accounts/cardactions/tfbakiyedurum.h"
#include "core/dictionary/definitionforms.h"
#include "core/dictionary/virtualfields.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/cardsettings.h"
#include "framework/definitions/definitioncard.h"
#include "framework/documents/documentsenderkinds.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/lookuptables.h"
#include "shell/admin/coderules.h"
#include "shell/history/historykinds.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

/// The name of the form that holds the code field (a copy's "_1" … left
/// out): the form a widget is part of, also when the main window hosts it;
/// the object itself otherwise.
QString senderFormName(QObject *sender)
{
    if (!sender)
        return {};
    const QWidget *form = framework::formOf(sender);
    return core::formBaseName(form ? form->objectName() : sender->objectName());
}

/// A new account typed on a telephone note, a meeting or a quotation is a
/// prospect, on a competitor's stock card a competitor, on a task of the
/// kind the firm sets (CKPGKOD); anywhere else a customer.
void accountKindBySender(const core::DefinitionFormRequest &r, core::OpenerCall &call)
{
    const QString form = senderFormName(r.sender);
    QString kind = u"K"_s;
    if (form == QLatin1String("fIstakipTel") || form == QLatin1String("fgorusmeler2") || form == QLatin1String("fteklif"))
        kind = u"P"_s;
    else if (form == QLatin1String("fstok_rakip"))
        kind = u"R"_s;
    else if (form == QLatin1String("fistakip"))
        kind = r.session.slot<core::CardSettings>().CkpgKod;
    call.extras.insert(u"cCKP"_s, kind);
}

} // namespace

void registerAccountCards(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("carikart2Ac"), &carikart2Ac);
    registry.part<framework::LookupTables>().registerBalanceWindow(
        QStringLiteral("KART"), [](core::Session &session, const QString &, const platform::QueryDataset &rows) {
            BakiyeDurumAc(session, rows);
        });
    registry.part<core::DefinitionForms>().registerOpener(QStringLiteral("KARTYETKILI"), [](const core::DefinitionFormRequest &r) {
        carikart2Ac(r.session, {.cCKP = QStringLiteral("Y"),
                                .lyeni = true,
                                .cDefDeger = r.defaultValues.value(0),
                                .cUstKodu = r.defaultValues.value(1),
                                .SenderForm = r.sender});
    });
    // A missing account code opens a new card of the kind its form asks for.
    framework::registerDefinitionCard(registry.part<core::DefinitionForms>(), {.table = u"KART"_s,
                                                                               .opener = u"carikart2Ac"_s,
                                                                               .defaultParameter = u"cDefDeger"_s,
                                                                               .withSender = true,
                                                                               .rule = accountKindBySender});
    // A renamed account code keeps the card's rule for a new one.
    registry.part<shell::CodeRules>().registerRule(QStringLiteral("KART"), accountCodeRefusal);
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tfcarikart2"_s, {.keyColumn = u"KODU"_s, .word = framework::TemplateName::ofParameter(u"KARTDOCSABLON"_s)});
    registry.part<shell::HistoryKinds>().add({.place = 10,
                                              .choice = u"Cari Kartlar"_s,
                                              .table = u"KART"_s,
                                              .islem = u"Kart"_s,
                                              .kodu = u"KODU"_s,
                                              .objkod = u"0300"_s,
                                              .keyColumn = u"KODU"_s,
                                              .key = shell::HistoryKey::Kodu});
}

} // namespace vexa::accounts
