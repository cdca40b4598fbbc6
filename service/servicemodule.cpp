#include "service/servicemodule.h"
#include "service/devicelookups.h"
#include "service/servicewords.h"

#include "core/dictionary/definitionforms.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/definitions/definitioncard.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "framework/screens/screendesign.h"
#include "platform/db/query.h"
#include "service/serviceparameters.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::service {

namespace {

/// A new device card starts from the account it was typed for, the code and
/// the account's address, district, city and telephone.
std::optional<QStringList> deviceCardDefaults(const core::NewRecordRequest &r)
{
    if (r.extra.trimmed().isEmpty())
        return QStringList{r.code};
    platform::Query q(r.session.DBConn, QStringLiteral("SELECT ADRES, SEMT, ILCE, SEHIR, TELEFON FROM KART WHERE KODU = :KODU"));
    q.bind(QStringLiteral("KODU"), r.extra).exec();
    const bool found = q.next();
    const auto part = [&](const char *column) { return found ? q.text(QLatin1String(column)) : QString(); };
    return QStringList{r.extra, r.code, part("ADRES"), part("SEMT"), part("SEHIR"), part("TELEFON")};
}

/// The cards a missing bonus code or device opens: a device's with its
/// nine ";"-parts and the default brand, reporting back to its sender.
void registerServiceCards(core::DefinitionForms &forms)
{
    framework::registerDefinitionCard(forms, {.table = u"SERPRIMKOD"_s,
                                              .opener = u"servisprimkodlariAc"_s,
                                              .defaultParameter = u"cDefDeger"_s});
    framework::registerDefinitionCard(forms, {.table = u"TEKNIKT"_s,
                                              .opener = u"tekniktAc"_s,
                                              .defaultParameter = u"cDefBilgi"_s,
                                              .brandParameter = u"cMarvekMarkaDef"_s,
                                              .withSender = true});
}

/// The documents of service tickets, expert reports, maintenance contracts
/// and devices, and the template chooser's kinds of their forms.
void registerServiceDocuments(core::Registry &registry)
{
    using framework::DocumentKind;
    using framework::TemplateName;
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    kinds.addFolder({10, u"AFIS"_s, u"DOCFOLDARZ"_s});
    kinds.addFolder({80, u"BTAKIPMNO"_s, u"DOCFOLDBTAKIP"_s});
    kinds.addFolder({90, u"BTAKIPMFNO"_s, u"DOCFOLDKOBAS"_s});
    kinds.addFolder({220, u"EXPERTIZNO"_s, u"DOCFOLDARZ"_s});
    kinds.addFolder({230, u"SISNO"_s, u"DOCFOLDTEKNIKT"_s, DocumentKind::Key::Text});

    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    senders.registerKind(u"Tfarz_b"_s, {.keyColumn = u"AFIS"_s,
                                        .word = TemplateName::ofParameter(u"ARZDOCSABLON"_s),
                                        .excel = TemplateName::ofParameter(u"ARZXLSSABLON"_s)});
    senders.registerKind(u"Tfbtakip"_s,
                         {.keyColumn = u"BTAKIPMNO"_s, .word = TemplateName::ofParameter(u"BAKDOCSABLON"_s)});
    senders.registerKind(u"Tfcarikartser"_s, {.word = TemplateName::ofFile(u"raparz.doc"_s)});
}

/// The service tickets, devices and maintenance contracts of the
/// change-history list.
void registerServiceHistory(shell::HistoryKinds &kinds)
{
    kinds.add({.place = 150,
               .choice = u"Servis Fişleri"_s,
               .table = u"ARZ"_s,
               .islem = u"Servis Fişi"_s,
               .fisno = u"AFIS"_s,
               .kodu = u"KODU"_s,
               .keyColumn = u"AFIS"_s,
               .screenOf = [] { return framework::ArzObjkodAl(QString()); }});
    kinds.add({.place = 160,
               .choice = u"Cihaz Kartları"_s,
               .table = u"TEKNIKT"_s,
               .islem = u"Cihaz Kartları"_s,
               .kodu = u"KODU"_s,
               .sisno = u"SISNO"_s,
               .keyColumn = u"SISNO"_s,
               .key = shell::HistoryKey::Sisno,
               .screenOf = framework::TekniktObjkodAl});
    kinds.add({.place = 170,
               .choice = u"Bakım Sözleşmeleri"_s,
               .table = u"BTAKIPM"_s,
               .islem = u"Bakım Sözleşmeleri"_s,
               .fisno = u"BTAKIPMNO"_s,
               .kodu = u"KODU"_s,
               .objkod = u"0900"_s,
               .detail = u"BTAKIPH_LOG"_s,
               .keyColumn = u"BTAKIPMNO"_s});
}

} // namespace

void ServiceModule::registerInto(core::Registry &registry)
{
    parameters::declareServiceParameters(registry.part<core::ParameterDeclarations>());
    registry.part<core::DefinitionForms>().registerDefaults(QStringLiteral("TEKNIKT"), deviceCardDefaults);
    registerServiceCards(registry.part<core::DefinitionForms>());
    registerDeviceLookups(registry);
    registerServiceDocuments(registry);
    registerServiceHistory(registry.part<shell::HistoryKinds>());
    registerServiceWords(registry);
}

} // namespace vexa::service
