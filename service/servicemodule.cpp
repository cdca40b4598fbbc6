/*
 * Registers the technical service with the application: its parameters, cards, document kinds,
 * history entries, form-design words and menu codes. ServiceModule::registerInto is the entry
 * point; it passes the registry, or a part fetched from it by type, to helpers that add their
 * entries. The one query written here belongs to deviceCardDefaults, which is stored as a callback
 * and runs when a new device card asks for its starting values. The pieces meet through names
 * written as text, such as the opener tekniktAc in both the menu and the device card, so a renamed
 * one has to change in both places.
 */
#include "service/servicemodule.h"
#include "service/devicelookups.h"
#include "service/servicewords.h"

#include "core/dictionary/definitionforms.h"
#include "core/openers/menuentries.h"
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

// The technical service's and the authorised services' windows and reports.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // An opener can stand under several codes and differ only in its arguments: arz_bAc serves
    // 0304 and 0305, and 0305 adds ownPersonnel over TEKN and TEKN2. The condition on 0307 takes a
    // null USTSISNO and an empty one alike, so a device that names another one there is left out.
    // The array is static because the function returns a span, which points at the entries without
    // owning them.
    static constexpr core::MenuEntry codes[] = {
        opener("0301", "EkipTakipAc", 0),
        opener("0304", "arz_bAc", Query | Sender),
        opener("0305", "arz_bAc", Query | Sender, ownPersonnel("TEKN", "TEKN2"), text("cModul", "M_SRV_SFISIM")),
        opener("0307", "tekniktAc", Query | Sender, where("isnull(USTSISNO,'')=''")),
        opener("0308", "carikartserAc", 0),
        opener("0311", "arz_karalisteAc", Query),
        opener("031301", "btakipAc", Query, text("cKB", "B")),
        opener("031303", "arz_bakimliAc", Query | Sender),
        opener("031304", "btakiprprAc", 0),
        report("031305", "R_SISLIS_B1", "M_SRV_BAKIMLIST1"),
        report("031306", "R_SISLIS_B2", "M_SRV_BAKIMLIST2"),
        report("031307", "R_SISLIS_B3", "M_SRV_BAKIMLIST3"),
        opener("031308", "sozbakcihazAc", 0),
        report("031401", "R_SISLIS_G1", "M_SRV_GTAKIP1"),
        report("031402", "R_SISLIS_G2", "M_SRV_GTAKIP2"),
        report("031403", "R_SISLIS_G3", "M_SRV_GTAKIP3"),
        opener("031501", "arz_ohAc", 0),
        opener("031502", "arz_oh3Ac", 0),
        report("031503", "R_ARZ_OH", "M_SRV_OH"),
        opener("031701", "servisprimAc", 0),
        opener("031703", "rapservisprimAc", 0),
        report("031704", "R_SERV_PLST", "M_SERV_PLST"),
        opener("031706", "servisprimkodlariAc", 0),
        report("031901", "R_ARIZALIS", "M_SRV_ARIZALIS"),
        opener("031903", "arztekrarsorAc", 0),
        opener("032001", "rarzanalizsorAc", 0, flag("lCube")),
        opener("032002", "rarzanalizsorAc", 0),
        opener("032003", "ArizaKodAnalizAc", 0),
        opener("032004", "Arz_CevapSureAc", 0),
        report("032101", "R_ARIZAMLZ", "M_SRV_ARIZAMLZ"),
        report("032102", "R_ARIZAMLZ3", "M_SRV_ARIZAMLZ3"),
        report("032103", "R_ARIZAMLZ2", "M_SRV_ARIZAMLZ2"),
        opener("032104", "kulmalserfisAc", 0),
        report("032201", "R_SISLIS", "M_SRV_SISLIS"),
        report("032202", "R_SERINOKONT", "M_SRV_SERINOKONT"),
        report("032204", "R_KARTLIS", "M_SRV_KARTLIS"),
        opener("032205", "arz_calisilmayanmusteriAc", 0),
        report("032301", "R_ARIZACALLIS", "M_SRV_CALSAAT"),
        opener("032302", "arz_kapasitekullanimAc", 0),
        report("032303", "R_ARZ_CS", "M_SRV_ARZ_CS"),

        // The authorised services
        opener("0503", "seyahatAc", 0),
        report("050901", "R_YSER_SERL", "M_YSER_SERL"),
        formClass("050902", "Tfyseranalizsor"),
        opener("050903", "serkart_analizAc", 0),
        report("050909", "R_SEYAHATL", "M_SEYAHATL"),

        // The service teams, their rights, the fault codes of product groups and the device transfer
        opener("3312", "ekipyetkiAc", 0, text("cDosya", "EKIPM"), text("cBaslik", "Servis Ekip Yetkileri")),
        opener("331701", "ekiptgirAc", 0),
        formClass("331721", "Tfurungrubuarizakodlari"),
        opener("3412", "teknikaktarAc", 0),
    };
    return codes;
}

/// A new device card starts from the account it was typed for, the code and
/// the account's address, district, city and telephone.
std::optional<QStringList> deviceCardDefaults(const core::NewRecordRequest &r)
{
    // Without an account the list holds the code alone; with one, the account comes first and the
    // code second. Code D7 with account C100 gives C100, D7 and then the four address parts, while
    // D7 without an account gives just D7.
    if (r.extra.trimmed().isEmpty())
        return QStringList{r.code};
    platform::Query q(r.session.DBConn, QStringLiteral("SELECT ADRES, SEMT, ILCE, SEHIR, TELEFON FROM KART WHERE KODU = :KODU"));
    q.bind(QStringLiteral("KODU"), r.extra).exec();
    const bool found = q.next();
    // An account that KART lacks gives empty parts, not a shorter list, so the six places keep
    // their meaning.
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
    // TEKNIKT is also the table under which registerInto stores deviceCardDefaults, so both
    // registrations must name it alike.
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
    // Tickets and expert reports share DOCFOLDARZ; their numbers, 10 and 220, and their key
    // columns keep them apart.
    kinds.addFolder({10, u"AFIS"_s, u"DOCFOLDARZ"_s});
    kinds.addFolder({80, u"BTAKIPMNO"_s, u"DOCFOLDBTAKIP"_s});
    kinds.addFolder({90, u"BTAKIPMFNO"_s, u"DOCFOLDKOBAS"_s});
    kinds.addFolder({220, u"EXPERTIZNO"_s, u"DOCFOLDARZ"_s});
    // SISNO is a text key, so its type is given here; the four kinds above leave the key type at
    // its default.
    kinds.addFolder({230, u"SISNO"_s, u"DOCFOLDTEKNIKT"_s, DocumentKind::Key::Text});

    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    // The ticket form has a Word and an Excel template, both named by parameters, so they can be
    // changed without a new build.
    senders.registerKind(u"Tfarz_b"_s, {.keyColumn = u"AFIS"_s,
                                        .word = TemplateName::ofParameter(u"ARZDOCSABLON"_s),
                                        .excel = TemplateName::ofParameter(u"ARZXLSSABLON"_s)});
    senders.registerKind(u"Tfbtakip"_s,
                         {.keyColumn = u"BTAKIPMNO"_s, .word = TemplateName::ofParameter(u"BAKDOCSABLON"_s)});
    // Here the template is a fixed file name, not read from a parameter, and no key column is set.
    senders.registerKind(u"Tfcarikartser"_s, {.word = TemplateName::ofFile(u"raparz.doc"_s)});
}

/// The service tickets, devices and maintenance contracts of the
/// change-history list.
void registerServiceHistory(shell::HistoryKinds &kinds)
{
    // The lambda gives ArzObjkodAl the argument it takes, because screenOf is called with none;
    // the device entry below can pass its function as it is.
    kinds.add({.place = 150,
               .choice = u"Servis Fişleri"_s,
               .table = u"ARZ"_s,
               .islem = u"Servis Fişi"_s,
               .fisno = u"AFIS"_s,
               .kodu = u"KODU"_s,
               .keyColumn = u"AFIS"_s,
               .screenOf = [] { return framework::ArzObjkodAl(QString()); }});
    // Devices are found by SISNO, so the entry sets HistoryKey::Sisno and has no fisno.
    kinds.add({.place = 160,
               .choice = u"Cihaz Kartları"_s,
               .table = u"TEKNIKT"_s,
               .islem = u"Cihaz Kartları"_s,
               .kodu = u"KODU"_s,
               .sisno = u"SISNO"_s,
               .keyColumn = u"SISNO"_s,
               .key = shell::HistoryKey::Sisno,
               .screenOf = framework::TekniktObjkodAl});
    // The contracts carry a fixed objkod, 0900, in place of a screenOf function, and are the one
    // entry here with a detail table, BTAKIPH_LOG.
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
    // This only stores the function; its query runs later, on the session that comes with each
    // request.
    registry.part<core::DefinitionForms>().registerDefaults(QStringLiteral("TEKNIKT"), deviceCardDefaults);
    registerServiceCards(registry.part<core::DefinitionForms>());
    registerDeviceLookups(registry);
    registerServiceDocuments(registry);
    registerServiceHistory(registry.part<shell::HistoryKinds>());
    registerServiceWords(registry);
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::service
