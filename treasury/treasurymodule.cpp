#include "treasury/treasurymodule.h"

#include "core/connection/sqlfunctions.h"
#include "core/dictionary/definitionforms.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"
#include "shell/dispatcher/menuactions.h"
#include "shell/history/historykinds.h"
#include "shell/startup/startupjobs.h"
#include "treasury/rates/paracevir.h"
#include "treasury/rates/ratedownload.h"
#include "treasury/rates/ratewords.h"
#include "treasury/rates/tfkur.h"
#include "treasury/rates/tfkurr.h"
#include "treasury/treasuryparameters.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

/// The cards a missing cash-expense or bank code opens.
void registerTreasuryCards(core::DefinitionForms &forms)
{
    framework::registerDefinitionCard(forms, {.table = u"KASAMASRAF"_s, .opener = u"masrafmerAc"_s, .defaultParameter = u"FDefDeger"_s});
    framework::registerDefinitionCard(forms, {.table = u"BANKA"_s,
                                              .opener = u"bankaAc"_s,
                                              .defaultParameter = u"FDefDeger"_s,
                                              .fixedParameter = u"cBK"_s,
                                              .fixedValue = u"B"_s});
}

/// The bank, credit-card, cheque and note records of the change-history list.
void registerTreasuryHistory(shell::HistoryKinds &kinds)
{
    kinds.add({.place = 90,
               .choice = u"Banka Hareketler"_s,
               .table = u"BANKAH"_s,
               .islem = u"Banka Har."_s,
               .fisno = u"BREFNO"_s,
               .objkod = u"0075"_s,
               .keyColumn = u"BREFNO"_s});
    kinds.add({.place = 100,
               .choice = u"Kredi Kartı Har."_s,
               .table = u"KKM"_s,
               .islem = u"Kredi Kartı Har."_s,
               .fisno = u"REFNO"_s,
               .kodu = u"KODU"_s,
               .objkod = u"0070"_s,
               .keyColumn = u"REFNO"_s});
    kinds.add({.place = 110,
               .choice = u"Çek Bordro"_s,
               .table = u"CEKB"_s,
               .islem = u"Çek Bordro"_s,
               .fisno = u"BOREFNO"_s,
               .objkod = u"0550"_s,
               .keyColumn = u"BOREFNO"_s});
    kinds.add({.place = 120,
               .choice = u"Senet Bordro"_s,
               .table = u"SENB"_s,
               .islem = u"Senet Bordro"_s,
               .fisno = u"BOREFNO"_s,
               .objkod = u"0551"_s,
               .keyColumn = u"BOREFNO"_s});
}

} // namespace

void TreasuryModule::registerInto(core::Registry &registry)
{
    parameters::declareTreasuryParameters(registry.part<core::ParameterDeclarations>());
    registry.part<shell::MenuActions>().registerAction(QStringLiteral("3405"), &kurAc);
    registry.part<shell::MenuActions>().registerAction(QStringLiteral("3406"), &tfkurrAc);
    registry.part<shell::StartupJobs>().add(QStringLiteral("OTOKURAL"), [](core::Session &session) {
        if (parameters::RatesAtLogin.read(session))
            otomatikkural2(session);
    });
    registerTreasuryCards(registry.part<core::DefinitionForms>());
    registerTreasuryHistory(registry.part<shell::HistoryKinds>());
    registerRateWords(registry);
    registry.part<core::SqlFunctions>().add(paracevirFunction());
}

} // namespace vexa::treasury
