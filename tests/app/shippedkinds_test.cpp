/*
 * Checks what the program's modules register against tables written out by hand, so that a kind
 * lost, added or changed by a module shows up as a failure. The first group reads a bare registry
 * without a database: document folders, sending forms, history kinds, design words, number widths,
 * decimals and history rules. The later groups open a session on each backend, let the modules
 * fill its registry and then use the entries: definition cards are opened through recording
 * openers, the history list is run over its kinds, and voucher sources release their records. In
 * each case the modules must be built before a part of the registry is read.
 */
#include "app/programmodules.h"
#include "core/counters/documentnumberwidths.h"
#include "core/dictionary/columndecimals.h"
#include "core/dictionary/definitionforms.h"
#include "core/history/historyrules.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/cardsettings.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/vouchers/vouchersources.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "printing/engine/designwords.h"
#include "shell/history/historykinds.h"
#include "shell/history/tfloglist.h"
#include "tests/core/recordedopeners.h"
#include "tests/core/sessiontest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::SqlCondition;

namespace {

/// The registry as the program's modules fill it.
class ShippedKinds : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, so the registry must stay above the
    // modules, whose constructor fills it. With the two swapped, the modules would be handed a
    // registry that does not exist yet.
    core::Registry registry;
    const app::ProgramModules modules{registry};
};

// The expected rows stand in the order of registration and are compared by position, because a row
// with several of these key columns takes the folder of the first kind that fits. Moving a kind
// therefore fails here even when its own values are unchanged.
TEST_F(ShippedKinds, DocumentsLieInTheFolderOfTheFirstKindTheirRowHas)
{
    using Key = framework::DocumentKind::Key;
    // A folder may serve two kinds: AFIS and EXPERTIZNO both give DOCFOLDARZ. The key tells
    // whether the column holds a number or a text, as with PKODU.
    const struct
    {
        const char *column;
        const char *folder;
        Key key;
    } expected[] = {
        {"AFIS", "DOCFOLDARZ", Key::Number},          {"SIPNO", "DOCFOLDSIP", Key::Number},
        {"IRSNO", "DOCFOLDIRS", Key::Number},         {"FATNO", "DOCFOLDFAT", Key::Number},
        {"TEKLIFNO", "DOCFOLDTEKLIF", Key::Number},   {"TEKLIFMALNO", "DOCFOLDTEKMAL", Key::Number},
        {"FIYATTALEPNO", "DOCFOLDFIYTALEP", Key::Number}, {"BTAKIPMNO", "DOCFOLDBTAKIP", Key::Number},
        {"BTAKIPMFNO", "DOCFOLDKOBAS", Key::Number},  {"EMIRNO", "DOCFOLDEMR", Key::Number},
        {"RREFNOM", "DOCFOLDREC", Key::Number},       {"TICKETNO", "DOCFOLDTICK", Key::Number},
        {"PKODU", "DOCFOLDPERS", Key::Text},          {"PKODU2", "DOCFOLDORGANZAS", Key::Text},
        {"PKODU3", "DOCFOLDSERPERS", Key::Text},      {"TALEPNO", "DOCFOLDTALEP", Key::Number},
        {"MARVEKBAYINO", "DOCFOLDMRVBAYI", Key::Number}, {"PLAKA", "DOCFOLDPLAKA", Key::Text},
        {"EGITIMNO", "DOCFOLDEGITIM", Key::Number},   {"KYSBELGENO", "DOCFOLDKYSBELGE", Key::Number},
        {"DOFREFNO", "DOCFOLDDOF", Key::Number},      {"EXPERTIZNO", "DOCFOLDARZ", Key::Number},
        {"SISNO", "DOCFOLDTEKNIKT", Key::Text},       {"ITHKODU", "DOCFOLDITH", Key::Text},
    };
    const framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    // The sizes must agree before the loop starts, since it reads the registered kinds by the
    // index of the expected ones; a shorter list would otherwise be read past its end.
    ASSERT_EQ(kinds.folders().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const framework::DocumentKind &kind = kinds.folders().at(qsizetype(i));
        SCOPED_TRACE(expected[i].column);
        EXPECT_EQ(kind.keyColumn, QLatin1String(expected[i].column));
        EXPECT_EQ(kind.folderParameter, QLatin1String(expected[i].folder));
        EXPECT_EQ(kind.key, expected[i].key);
        // Asks a second way, by column name and in lower case, so the lookup has to ignore case:
        // afis must still give DOCFOLDARZ.
        EXPECT_EQ(kinds.folderParameter(QString::fromLatin1(expected[i].column).toLower()), QLatin1String(expected[i].folder));
    }

    // The name " firsatno " shows that this lookup trims blanks and ignores case. FIRSATNO has
    // levels without having a folder above, SIPNO has a folder without levels, and FIYATTALEPNO
    // has a level for the user but none for the group; what is missing comes back as an empty
    // name.
    const struct
    {
        const char *column;
        const char *user;
        const char *group;
    } personal[] = {{"TEKLIFNO", "TEKPATHUSER", "TEKPATHGRUP"}, {" firsatno ", "TEKPATHUSER", "TEKPATHGRUP"},
                    {"TEKLIFMALNO", "TEKPATHUSER", "TEKPATHGRUP"}, {"FIYATTALEPNO", "FTAPATHUSER", ""},
                    {"SIPNO", "", ""}, {"KODU", "", ""}};
    for (const auto &p : personal) {
        const framework::PersonalLevels levels = kinds.personalLevels(QLatin1String(p.column));
        EXPECT_EQ(levels.userParameter, QLatin1String(p.user)) << p.column;
        EXPECT_EQ(levels.groupParameter, QLatin1String(p.group)) << p.column;
    }
}

// Every sender is looked up by name and compared field by field, and then the whole set of names
// is compared, so a kind added to the modules needs a row here as well.
TEST_F(ShippedKinds, EachSendingFormHasTheKeyAndTemplatesOfItsKind)
{
    using Key = framework::DocumentSenderKind::Key;
    // A template is named either by a parameter that holds it or directly by a file name. The rows
    // below use one helper or the other, and none stands for a document the form does not offer.
    const auto parameter = [](const char *key) { return framework::TemplateName::ofParameter(QLatin1String(key)); };
    const auto file = [](const char *name) { return framework::TemplateName::ofFile(QLatin1String(name)); };
    const framework::TemplateName none;
    const struct
    {
        QString sender;
        const char *keyColumn;
        framework::TemplateName word, excel, report, automaticReport;
        // The default lets rows leave the key out. Only Tfpers names another one, PersonnelCode.
        Key key = Key::Record;
    } expected[] = {
        {framework::DocumentSenderKinds::CostStudy, "TEKLIFMALNO", parameter("TEKDOCSABLON"), parameter("TEKXLSSABLON"), none, none},
        {u"Tfteklif"_s, "TEKLIFNO", parameter("TEKDOCSABLON"), parameter("TEKXLSSABLON"), parameter("TEKLIFPDFSABLON"),
         parameter("TEKPDFFR3")},
        {u"Tffirsat"_s, "FIRSATNO", parameter("TEKDOCSABLON"), parameter("TEKXLSSABLON"), none, none},
        {u"Tfsiparis"_s, "SIPNO", parameter("SIPDOCSABLON"), parameter("SIPXLSSABLON"), parameter("SIPPDFFR3"), none},
        {u"Tfbtakip"_s, "BTAKIPMNO", parameter("BAKDOCSABLON"), none, none, none},
        {u"Tfpolice"_s, "POLREFNO", parameter("POLDOCSABLON"), none, none, none},
        {u"Tfarz_b"_s, "AFIS", parameter("ARZDOCSABLON"), parameter("ARZXLSSABLON"), none, none},
        {u"Turetimhar"_s, "FATNO", none, parameter("FATXLSSABLON"), none, none},
        {u"Tfirsaliye"_s, "IRSNO", none, parameter("IRSXLSSABLON"), none, none},
        {u"Tfemir"_s, "EMIRNO", parameter("EMRDOCSABLON"), parameter("EMRXLSSABLON"), none, none},
        {u"Tfemirsiparis"_s, "", none, parameter("EMRXLSSABLON"), none, none},
        {u"Tfrecete"_s, "", none, parameter("RECXLSSABLON"), none, none},
        {u"Tfcarikartser"_s, "", file("raparz.doc"), none, none, none},
        {u"Tfgorusmeler2"_s, "GORUSNO", file("SantiyeMaster.doc"), none, none, none},
        {u"Tftalepgiris"_s, "TALEPNO", parameter("TALEPDOCSABLON"), parameter("TALEPXLSSABLON"), none, none},
        {u"Tftalepyonetim"_s, "TALEPNO", parameter("TALEPDOCSABLON"), parameter("TALEPXLSSABLON"), none, none},
        {u"Tfarac_oto"_s, "PLAKA", parameter("PKIRASABLON"), none, none, none},
        {u"Tfegitimk"_s, "EGITIMNO", none, none, none, none},
        {u"Tfcarikart2"_s, "KODU", parameter("KARTDOCSABLON"), none, none, none},
        {u"Tfpers"_s, "PKODU", parameter("PERSDOCSABLON"), parameter("PERSXLSSABLON"), none, none, Key::PersonnelCode},
        {u"Tfkysbelge"_s, "", parameter("KYSBELGEDOCSABL"), none, none, none},
        {u"Tfsikayet"_s, "", parameter("SIKAYTDOCSABLON"), none, none, none},
    };
    const framework::DocumentSenderKinds &kinds = registry.part<framework::DocumentSenderKinds>();
    QStringList senders;
    // Both members are compared, so a template given by a parameter does not pass for one given as
    // a file, even if the two texts are alike.
    const auto same = [](const framework::TemplateName &a, const framework::TemplateName &b) {
        return a.parameter == b.parameter && a.fileName == b.fileName;
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.sender.toStdString());
        senders << e.sender;
        const std::optional<framework::DocumentSenderKind> kind = kinds.find(e.sender);
        // Stops the test here when the sender is unknown, because the checks that follow
        // dereference the optional.
        ASSERT_TRUE(kind.has_value());
        EXPECT_EQ(kind->keyColumn, QLatin1String(e.keyColumn));
        EXPECT_EQ(kind->key, e.key);
        EXPECT_TRUE(same(kind->word, e.word));
        EXPECT_TRUE(same(kind->excel, e.excel));
        EXPECT_TRUE(same(kind->report, e.report));
        EXPECT_TRUE(same(kind->automaticReport, e.automaticReport));
    }
    // Both lists are sorted first, so that the order of registration does not matter and only the
    // sets of names are compared. A sender registered twice would still fail, since the lists
    // would differ in length.
    QStringList registered = kinds.senders();
    registered.sort();
    senders.sort();
    EXPECT_EQ(registered, senders) << "no other sender has a kind";
}

// The order is part of what is checked, as the kinds are offered in the order they are registered.
// An empty text in a row means that the kind has no such column: KART has no FISNO, and BANKAH has
// neither KODU nor GACIK.
TEST_F(ShippedKinds, TheHistoryListOffersEveryKindInTheDesignsOrder)
{
    using K = shell::HistoryKey;
    // choice, TBLNAME, ISLEM, FISNO, KODU, GACIK, SISNO, the viewer's screen, lines, key column, by
    const struct
    {
        // Only choice and islem hold Turkish letters and are compared through fromUtf8 below; the
        // other texts are plain ASCII names and go through QLatin1String, which would garble a
        // letter such as ş.
        const char *choice, *table, *islem, *fisno, *kodu, *gacik, *sisno, *screen, *detail, *keyColumn;
        K key;
    } expected[] = {
        {"Cari Kartlar", "KART", "Kart", "", "KODU", "", "", "0300", "", "KODU", K::Kodu},
        {"Teklifler", "TEKLIF", "Teklif", "FISNO", "KODU", "FISTURU", "", "0157", "TEKHAR_LOG", "FISNO", K::Fisno},
        {"Siparişler", "SIPM", "Sipariş", "SIPNO", "KODU", "FISTURU", "", "0100", "SIPH_LOG", "SIPNO", K::Fisno},
        {"Faturalar", "STKFIS", "Fatura", "FISNO", "KODU", "FISTURU", "", "0050", "STOKHAR_LOG", "FISNO", K::Fisno},
        {"İrsaliyeler", "IRSM", "İrsaliye", "FISNO", "KODU", "FISTURU", "", "0054", "STOKHAR_LOG", "FISNO", K::Fisno},
        {"Talepler", "TALEP", "Talep", "REFNO", "KODU", "ACIKLAMA", "", "1351", "", "REFNO", K::Fisno},
        {"Cari Hareketler", "CARIHAR", "Cari Hareket", "CREFNO", "KODU", "CACIKLAMA", "", "0061", "", "CREFNO", K::Fisno},
        {"Cari Har.Fişleri", "CARIHARM", "Cari Har.Fiş", "CFISNO", "", "", "", "0356", "CARIHAR_LOG", "CFISNO", K::Fisno},
        {"Banka Hareketler", "BANKAH", "Banka Har.", "BREFNO", "", "", "", "0075", "", "BREFNO", K::Fisno},
        {"Kredi Kartı Har.", "KKM", "Kredi Kartı Har.", "REFNO", "KODU", "", "", "0070", "", "REFNO", K::Fisno},
        {"Çek Bordro", "CEKB", "Çek Bordro", "BOREFNO", "", "", "", "0550", "", "BOREFNO", K::Fisno},
        {"Senet Bordro", "SENB", "Senet Bordro", "BOREFNO", "", "", "", "0551", "", "BOREFNO", K::Fisno},
        {"Muh.Hes.Plan", "MHHESAPPLAN", "Muh.Hes.Plan", "", "HESAPKODU", "", "", "1250", "", "HESAPKODU", K::Kodu},
        {"Muh.Fişleri", "MHFISM", "Muh.Fişleri", "FISNO", "", "", "", "1252", "MHFISH_LOG", "FISNO", K::Fisno},
        {"Servis Fişleri", "ARZ", "Servis Fişi", "AFIS", "KODU", "", "", "0027", "", "AFIS", K::Fisno},
        {"Cihaz Kartları", "TEKNIKT", "Cihaz Kartları", "", "KODU", "", "SISNO", "0009", "", "SISNO", K::Sisno},
        {"Bakım Sözleşmeleri", "BTAKIPM", "Bakım Sözleşmeleri", "BTAKIPMNO", "KODU", "", "", "0900", "BTAKIPH_LOG",
         "BTAKIPMNO", K::Fisno},
        {"Aktivite", "GORUSMELER", "Aktivite", "GORUSNO", "KODU", "", "", "0082", "", "GORUSNO", K::Fisno},
        {"Kargo Bilgileri", "KARGO", "Kargo", "REFNO", "KODU", "", "", "0986", "", "REFNO", K::Fisno},
        {"Mesajlar", "YMSGSRV", "Mesaj", "MSGID", "", "MSGTXT", "", "0985", "", "MSGID", K::Fisno},
    };
    const shell::HistoryKinds &kinds = registry.part<shell::HistoryKinds>();
    // Guards the loop, which reads the registered kinds by the index of the expected ones.
    ASSERT_EQ(kinds.all().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto &e = expected[i];
        const shell::HistoryKind &kind = kinds.all().at(qsizetype(i));
        SCOPED_TRACE(e.choice);
        EXPECT_EQ(kind.choice, QString::fromUtf8(e.choice));
        EXPECT_EQ(kind.table, QLatin1String(e.table));
        EXPECT_EQ(kind.islem, QString::fromUtf8(e.islem));
        EXPECT_EQ(kind.fisno, QLatin1String(e.fisno));
        EXPECT_EQ(kind.kodu, QLatin1String(e.kodu));
        EXPECT_EQ(kind.gacik, QLatin1String(e.gacik));
        EXPECT_EQ(kind.sisno, QLatin1String(e.sisno));
        EXPECT_EQ(kind.viewerObjkod(), QLatin1String(e.screen));
        EXPECT_EQ(kind.detail, QLatin1String(e.detail));
        EXPECT_EQ(kind.keyColumn, QLatin1String(e.keyColumn));
        EXPECT_EQ(kind.key, e.key);
        // The list carries the key the viewer opens by.
        const QString listed = kind.key == K::Kodu ? kind.kodu : kind.key == K::Sisno ? kind.sisno : kind.fisno;
        // The column that matches the kind's key must be named, or the viewer would have nothing
        // to open by. KART is keyed by Kodu and so needs KODU although its fisno is empty; TEKNIKT
        // is keyed by Sisno and needs SISNO; the other kinds need their fisno.
        EXPECT_FALSE(listed.isEmpty());
        // Compares addresses, not contents: the lookup by table must return the very entry held in
        // all(), and must find it from a name in lower case.
        EXPECT_EQ(kinds.of(kind.table.toLower()), &kind);
    }
}

// Three separate lookups are tried: words that stand as items, words of the header, and the key
// column by which a table is joined to a section of the design.
TEST_F(ShippedKinds, TheSubsystemsWordsOfTheFormDesignsAreKnown)
{
    const printing::DesignWords &words = registry.part<printing::DesignWords>();
    // SERINO(1,10) and ARZNOT(1) are passed with their arguments, so find has to recognise a word
    // when a bracketed part follows it.
    for (const char *item : {"OBAKIYE", "OBAKIYE2", "SBAKIYE", "EUROKUR", "USDKUR", "SERINO(1,10)", "ARZNOT(1)"})
        EXPECT_NE(words.find(QLatin1String(item)), nullptr) << item;
    for (const char *item : {"xgtarih", "xtekn", "xbariz"})
        EXPECT_NE(words.headerWord(QLatin1String(item)), nullptr) << item;
    // A lookup key depends on the section as well as on the table. STOK is reached through STOKKOD
    // in a line but has no key on every page, while TEKNIKT is reached through SISNO in the
    // closing section and has none in a line.
    const printing::LookupKey *stock = words.lookupKey(u"STOK"_s, printing::DesignSection::Line);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->column, u"STOKKOD"_s);
    EXPECT_EQ(words.lookupKey(u"STOK"_s, printing::DesignSection::EveryPage), nullptr);
    const printing::LookupKey *device = words.lookupKey(u"TEKNIKT"_s, printing::DesignSection::Closing);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->column, u"SISNO"_s);
    EXPECT_EQ(words.lookupKey(u"TEKNIKT"_s, printing::DesignSection::Line), nullptr);
}

// Tables with settings of their own stand beside tables without any, so that a rule applied too
// widely fails just as a missing one does.
TEST_F(ShippedKinds, TheSubsystemsTablesKeepTheirOwnNumberWidthsDecimalsAndHistoryRules)
{
    const core::DocumentNumberWidths &widths = registry.part<core::DocumentNumberWidths>();
    // An empty parameter means that widthOf is expected to return null, as for SIPM and KART.
    const std::pair<const char *, const char *> parameters[] = {
        {"TEKLIF", "TEKEVRCHRSAY"}, {"FIYATTALEP", "FTAEVRCHRSAY"}, {"MHFISM", "MHEVRCHRSAY"}, {"SIPM", ""}, {"KART", ""}};
    for (const auto &[table, parameter] : parameters) {
        const core::IntParameter *width = widths.widthOf(QLatin1String(table));
        // A null result is turned into a null QString, which Qt treats as equal to the empty
        // expected text; so one comparison serves both outcomes.
        EXPECT_EQ(width ? width->key : QString(), QLatin1String(parameter)) << table;
    }

    // Each of the session's decimals told apart by its value.
    core::Formats formats;
    // The values 1 to 4 are all different, so a result shows which setting was read. TEKLIF must
    // give {3, 4}, that is BFiyatDecTek and CarDecTeklif, while SIPH must give {1, 2}, that is
    // BFiyatDec and CarDec. With equal values a mix-up would pass unseen.
    formats.BFiyatDec = 1;
    formats.CarDec = 2;
    formats.BFiyatDecTek = 3;
    formats.CarDecTeklif = 4;
    const std::pair<const char *, std::pair<int, int>> decimals[] = {
        {"TEKLIF", {3, 4}}, {"TEKHAR", {3, 4}}, {"SIPH", {1, 2}}, {"STOKHAR", {1, 2}}};
    for (const auto &[table, expected] : decimals) {
        // The answer holds pointers to members of Formats and not numbers. They are applied to the
        // formats object on the next line, so the decimals follow whatever that object holds at
        // the time.
        const core::ColumnDecimals::Decimals own = registry.part<core::ColumnDecimals>().of(QLatin1String(table));
        EXPECT_EQ(std::pair(formats.*own.price, formats.*own.amount), expected) << table;
    }

    const core::HistoryRules &history = registry.part<core::HistoryRules>();
    // IRSM has one table of following lines, STOKHAR, found under the key prefix I. STKFIS must
    // have none, even though the history kinds above name STOKHAR_LOG as the lines of both.
    const QList<core::HistoryRules::FollowingLines> waybill = history.followingLinesOf(u"IRSM"_s);
    ASSERT_EQ(waybill.size(), 1);
    EXPECT_EQ((QStringList{waybill.at(0).lines, waybill.at(0).keyPrefix}), (QStringList{u"STOKHAR"_s, u"I"_s}));
    EXPECT_TRUE(history.followingLinesOf(u"STKFIS"_s).isEmpty());
    EXPECT_EQ(history.ownNoteOf(u"TEKLIF"_s), u"REVACIK"_s);
    EXPECT_EQ(history.ownNoteOf(u"SIPM"_s), QString());
}

/// The whole program's definition cards, recording openers in place of
/// the cards (all but the import file's, whose card is still to come).
class ShippedDefinitionCards : public vexa::testing::SessionTest
{
protected:
    // The modules have to register their openers before the recorder is built over the same
    // registry, otherwise the recorder would not be the last to set them. The skip test is needed
    // because a skip in the base's SetUp returns from that function only, not from this one.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        modules = std::make_unique<app::ProgramModules>(session().registry());
        openers.emplace(session().registry(),
                        std::initializer_list<const char *>{
                            "ozelkodAc", "semtAc", "ilceAc", "sehirAc", "ulkeAc", "rootbolgeAc", "koyAc", "kartadresAc",
                            "depoAc", "mhHesPlanAc", "mhMasrafMerkeziAc", "servisprimkodlariAc", "carikart2Ac", "stokAc",
                            "stokfiyatkodAc", "StokKoliAc", "StokRafAc", "persAc", "tekniktAc", "arac_otoAc", "konteynerAc",
                            "StokLotAc", "masrafmerAc", "odemesekliAc", "arac_maskodAc", "bankaAc", "kartiskAc",
                            "ithdosyaAc"});
    }

    // Adds the right INS for one module to user number 7. The rows stay for the rest of the test,
    // so a module granted once cannot be shown as refused afterwards.
    void grant(const QString &module)
    {
        db().exec(u"INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', :MODUL, 'INS', 'E')"_s,
                  {{u"MODUL"_s, module}});
    }

    std::unique_ptr<app::ProgramModules> modules;
    // Optional because it can only be built in SetUp, once the session's registry has been filled.
    // It is declared after the modules and so is destroyed before them.
    std::optional<vexa::testing::RecordedOpeners> openers;
};

const auto extras = vexa::testing::openerExtras;

// Each case names a table, the values typed and the field or form asking, and states what the
// card's opener must receive. The table of cases is gone through twice, without rights and with
// them.
TEST_P(ShippedDefinitionCards, EachTableOpensItsCardWithTheArgumentsItsCardGives)
{
    // This letter comes back as cCKP in one case alone, the account typed in a field of a task.
    // Meetings, telephone notes and the second quotation give P, the competitor's stock card gives
    // R, and the account card or no form at all gives K.
    session().slot<core::CardSettings>().CkpgKod = u"A"_s;
    // The forms a code field may stand on, by their names.
    const auto window = [](const char *name) {
        auto form = std::make_unique<QWidget>();
        form->setObjectName(QLatin1String(name));
        return form;
    };
    // These owners keep the forms alive while the cases below hold raw pointers to them; they must
    // stay in scope until the last case has run.
    const auto meetings = window("fgorusmeler2"), notes = window("fIstakipTel"), quotation = window("fteklif_2"),
               rival = window("fstok_rakip"), tasks = window("fistakip"), account = window("fcarikart2");
    // The field has no name of its own. To get the letter of the tasks form, the code under test
    // has to go from the field up to the window it stands on. The field belongs to that window and
    // is deleted with it.
    auto *fieldOnTasks = new QLineEdit(tasks.get());

    const struct
    {
        const char *what;
        const char *table;
        // Several values are mostly joined by semicolons into one argument: MERKEZ and ANKARA
        // arrive as "MERKEZ;ANKARA" for a SEMT. KARTADRES is different, as its two values go to
        // DefDeger and cKodu separately.
        QStringList defaults;
        const char *extra;
        QObject *sender;
        const char *right; // the module whose "INS" right the card asks, or nullptr
        const char *opener; // nullptr: a card still to come
        // True where the card is opened for a new record; KOLI and STOKRAF expect false, as they
        // open on their list.
        bool lyeni;
        QVariantHash extras;
        const char *page;
        // Kept apart from sender because a case may have a sender that its opener must not
        // receive, such as the warehouse asked for from an account card.
        bool takesSender;
    } cases[] = {
        {"a code of a code list", "OKOD", {u"ZIY"_s}, "MARKA1", nullptr, "M_TNM_OKOD", "ozelkodAc", true,
         extras({{"fistipi", ""}, {"DefDeger", "ZIY"}, {"cMarvekMarkaDef", "MARKA1"}}), "", false},
        {"a neighbourhood", "SEMT", {u"MERKEZ"_s, u"ANKARA"_s}, "", nullptr, "M_TNM_SEMT", "semtAc", true,
         extras({{"DefDeger", "MERKEZ;ANKARA"}}), "", false},
        {"a district", "ILCE", {u"ÇANKAYA"_s}, "", nullptr, "M_TNM_ILCE", "ilceAc", true, extras({{"DefDeger", "ÇANKAYA"}}),
         "", false},
        {"a city", "SEHIR", {u"ANKARA"_s}, "", nullptr, "M_TNM_SEHIR", "sehirAc", true, extras({{"DefDeger", "ANKARA"}}), "",
         false},
        {"a country", "ULKE", {u"FRANSA"_s}, "", nullptr, "M_TNM_ULKE", "ulkeAc", true, extras({{"DefDeger", "FRANSA"}}), "",
         false},
        {"a route region", "ROOT_BOLGE", {u"R1"_s}, "", nullptr, "M_ROOT_BOLGE", "rootbolgeAc", true,
         extras({{"FDefDeger", "R1"}}), "", false},
        {"a village", "KOY", {u"ÇAYKÖY"_s}, "", nullptr, "M_KOY", "koyAc", true, extras({{"DefDeger", "ÇAYKÖY"}}), "", false},
        {"an address of an account", "KARTADRES", {u"2"_s, u"120.01"_s}, "", &*account, nullptr, "kartadresAc", true,
         extras({{"DefDeger", "2"}, {"cKodu", "120.01"}}), "", true},
        {"a warehouse", "DEPO", {u"D1"_s}, "", &*account, nullptr, "depoAc", true, extras({{"cDefDeger", "D1"}}), "", false},
        {"an account of the chart", "MHHESAPPLAN", {u"100"_s}, "", nullptr, nullptr, "mhHesPlanAc", true,
         extras({{"FDefDeger", "100"}}), "", false},
        {"a cost centre", "MHMASRAF", {u"M1"_s}, "", nullptr, nullptr, "mhMasrafMerkeziAc", true,
         extras({{"FDefDeger", "M1"}}), "", false},
        {"a service bonus code", "SERPRIMKOD", {u"P1"_s}, "", nullptr, nullptr, "servisprimkodlariAc", true,
         extras({{"cDefDeger", "P1"}}), "", false},
        {"an account typed on a meeting", "KART", {u"120.09"_s}, "", &*meetings, nullptr, "carikart2Ac", true,
         extras({{"cCKP", "P"}, {"cDefDeger", "120.09"}}), "", true},
        {"on a telephone note", "KART", {u"120.09"_s}, "", &*notes, nullptr, "carikart2Ac", true,
         extras({{"cCKP", "P"}, {"cDefDeger", "120.09"}}), "", true},
        {"on a second quotation", "KART", {u"120.09"_s}, "", &*quotation, nullptr, "carikart2Ac", true,
         extras({{"cCKP", "P"}, {"cDefDeger", "120.09"}}), "", true},
        {"on a competitor's stock card", "KART", {u"R.01"_s}, "", &*rival, nullptr, "carikart2Ac", true,
         extras({{"cCKP", "R"}, {"cDefDeger", "R.01"}}), "", true},
        {"in a field of a task", "KART", {u"120.09"_s}, "", fieldOnTasks, nullptr, "carikart2Ac", true,
         extras({{"cCKP", "A"}, {"cDefDeger", "120.09"}}), "", true},
        {"on an account card", "KART", {u"120.09"_s}, "", &*account, nullptr, "carikart2Ac", true,
         extras({{"cCKP", "K"}, {"cDefDeger", "120.09"}}), "", true},
        {"from no form", "KART", {u"120.09"_s}, "", nullptr, nullptr, "carikart2Ac", true,
         extras({{"cCKP", "K"}, {"cDefDeger", "120.09"}}), "", true},
        {"a stock card", "STOK", {u"S1"_s}, "", nullptr, nullptr, "stokAc", true, extras({{"cDefDeger", "S1"}}), "", false},
        {"a stock price code", "STOKFIYATKOD", {u"F1"_s}, "", nullptr, nullptr, "stokfiyatkodAc", true,
         extras({{"cDefDeger", "F1"}}), "", false},
        {"a package, on its list", "KOLI", {u"K10"_s}, "", &*meetings, nullptr, "StokKoliAc", false,
         extras({{"cDefDeger", "K10"}}), "", false},
        {"a shelf, on its list", "STOKRAF", {u"A-1"_s}, "", nullptr, nullptr, "StokRafAc", false,
         extras({{"cDefDeger", "A-1"}}), "", false},
        {"a personnel card", "PERS", {u"P01"_s}, "", nullptr, nullptr, "persAc", true,
         extras({{"cCKP", "K"}, {"FDefDeger", "P01"}}), "", false},
        {"a device, its nine parts and brand", "TEKNIKT",
         u"120.01;D9;Adres;MERKEZ;ANKARA;555;B1;D1;ÇANKAYA"_s.split(QLatin1Char(';')), "MARKA1", &*account, nullptr,
         "tekniktAc", true,
         extras({{"cDefBilgi", "120.01;D9;Adres;MERKEZ;ANKARA;555;B1;D1;ÇANKAYA"}, {"cMarvekMarkaDef", "MARKA1"}}), "", true},
        {"a vehicle", "ARAC_OTO", {u"06 A 1"_s}, "", nullptr, nullptr, "arac_otoAc", true,
         extras({{"cDefDeger", "06 A 1"}}), "", false},
        {"a container", "KONTEYNER", {u"C01"_s}, "", nullptr, nullptr, "konteynerAc", true,
         extras({{"cKonteyner", "C01"}}), "", false},
        {"a lot", "STOKLOT", {u"L1"_s, u"S1"_s}, "", nullptr, nullptr, "StokLotAc", true,
         extras({{"cDefDeger", "L1;S1"}}), "", false},
        {"a cash expense", "KASAMASRAF", {u"E1"_s}, "", nullptr, nullptr, "masrafmerAc", true,
         extras({{"FDefDeger", "E1"}}), "", false},
        {"a payment kind", "ODEMESEKLI", {u"NAKIT"_s}, "", nullptr, nullptr, "odemesekliAc", true,
         extras({{"DefDeger", "NAKIT"}}), "", false},
        {"a vehicle expense code, on its entry page", "ARACMASKOD", {u"YAKIT"_s}, "", nullptr, nullptr, "arac_maskodAc",
         true, extras({{"cDefDeger", "YAKIT"}}), "1", false},
        {"a bank card", "BANKA", {u"B01"_s}, "", nullptr, nullptr, "bankaAc", true,
         extras({{"cBK", "B"}, {"FDefDeger", "B01"}}), "", false},
        {"an import file", "ITHM", {u"IT01"_s}, "", nullptr, nullptr, "ithdosyaAc", true,
         extras({{"cDefDeger", "IT01"}}), "", false},
        {"a discount code of an account", "KARTISK", {u"BAYI5"_s}, "", &*account, nullptr, "kartiskAc", true,
         extras({{"cDefDeger", "BAYI5"}}), "", false},
        {"a table of no card", "DOVIZ", {u"X"_s}, "", nullptr, nullptr, nullptr, false, {}, "", false},
    };
    // First without any right, then with each card's own.
    for (const bool granted : {false, true}) {
        // The round without rights has to come first, since grant leaves its rows in the database.
        // Cases that ask for no right must behave alike in both rounds.
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (granted ? ", with its right" : ""));
            if (granted && c.right)
                grant(QLatin1String(c.right));
            // Both records are emptied for each case, so that a call or a message left by the case
            // before is not taken for this one's.
            openers->calls.clear();
            messages.clear();
            core::TanimFormuAc(session(), QLatin1String(c.table), {}, c.defaults, QString::fromUtf8(c.extra), c.sender);
            // A refusal must do two things: show this one message and open no card. The remaining
            // checks are skipped, as there is no call to compare.
            if (c.right && !granted) {
                EXPECT_EQ(messages.takeTexts(), QStringList{u"Bu bölüm için yetkiniz yok"_s});
                EXPECT_TRUE(openers->calls.empty());
                continue;
            }
            // Tells a table whose card is registered but cannot be opened from a table that has no
            // card at all. The first must say so in a message; the second must stay silent.
            const bool hasCard = session().registry().part<core::DefinitionForms>().hasOpener(QLatin1String(c.table));
            if (!c.opener) {
                EXPECT_TRUE(openers->calls.empty());
                EXPECT_EQ(messages.takeTexts(),
                          hasCard ? QStringList{u"Bu bölüm henüz kullanılamıyor"_s} : QStringList()) << "card " << hasCard;
                // DOVIZ is the one table that may be without a card, so another case with a null
                // opener must still have one registered.
                EXPECT_EQ(hasCard, QLatin1String(c.table) != QLatin1String("DOVIZ"));
                continue;
            }
            // A card that opens must do so without any message; the last one shown is printed if
            // there was one.
            EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
            // Only the cards that report back to their sender are given it.
            vexa::testing::expectCardCall(openers->calls, c.opener, c.lyeni, c.page, c.takesSender ? c.sender : nullptr,
                                          c.extras);
        }
    }
}

// A TEST_P has no parameter to run with until its fixture is instantiated, so each fixture built
// on SessionTest needs a line like this.
VEXA_INSTANTIATE_BACKENDS(ShippedDefinitionCards);

/// The change-history list over every kind the program ships.
class ShippedHistoryList : public vexa::testing::SessionTest
{
protected:
    // The list works on the session, so it is deleted before the base's TearDown runs. If the list
    // has already been destroyed, the QPointer is null and the delete does nothing.
    void TearDown() override
    {
        delete m_list.data();
        SessionTest::TearDown();
    }

    // Held by the fixture and not by the test body, so that TearDown still deletes the list when
    // an ASSERT leaves the test early.
    QPointer<shell::TfLogList> m_list;
};

// Three of the twenty kinds get a log row, but choosing all of them makes the statement read every
// kind's log table. A table or column that one kind names wrongly would therefore fail the whole
// listing.
TEST_P(ShippedHistoryList, EveryKindTakesPartInOneStatementOnBothServers)
{
    const app::ProgramModules modules(session().registry());
    session().KullaniciKodu = u"99"_s;
    const QDate day(2024, 3, 5);
    // The three rows are logged at 9, 10 and 11 o'clock on the same day, one each for a kind keyed
    // by Kodu, by Fisno and by Sisno.
    db().exec(u"INSERT INTO KART_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, KODU) VALUES (1, 0, '7', :AT, 'U', '120')"_s,
              {{u"AT"_s, platform::civilDateTime(day, QTime(9, 0))}});
    db().exec(u"INSERT INTO TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, FISNO, KODU, FISTURU) "
              "VALUES (2, 0, '7', :AT, 'I', 9, '120', 'S')"_s,
              {{u"AT"_s, platform::civilDateTime(day, QTime(10, 0))}});
    db().exec(u"INSERT INTO TEKNIKT_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, SISNO, KODU) "
              "VALUES (3, 0, '7', :AT, 'D', 'D1', '120')"_s,
              {{u"AT"_s, platform::civilDateTime(day, QTime(11, 0))}});
    m_list = shell::LogListAc(session());
    const framework::ConditionPage &conditions = m_list->conditionPage();
    // Both ends of the range are the same day, so the rows are found only if the range reaches to
    // the end of that day and not just to its midnight.
    conditions.setDate(u"aDateEdit1"_s, day);
    conditions.setDate(u"aDateEdit2"_s, day);
    ASSERT_EQ(conditions.control<QComboBox>(u"cb"_s).count(), 21) << "Tamamı and the twenty kinds";
    // Index 0 is Tamamı, the choice that stands for all kinds together; the kinds themselves
    // follow it.
    conditions.setIndex(u"cb"_s, 0);
    ASSERT_TRUE(run([&] { m_list->listClick(); })) << qPrintable(messages.lastText());
    QStringList listed;
    platform::QueryDataset &rows = m_list->query();
    for (rows.first(); !rows.eof(); rows.next())
        listed << rows.fieldByName(u"ISLEM"_s).asString() + QLatin1Char('|') + rows.fieldByName(u"SISNO"_s).asString();
    // The rows come in the order of their ISLEM texts, not of their times: Kart of 9 o'clock
    // stands after Cihaz Kartları of 11. Kinds without a SISNO still deliver the field, but empty,
    // which is why nothing follows the bar for Kart and Teklif.
    EXPECT_EQ(listed, (QStringList{u"Cihaz Kartları|D1"_s, u"Kart|"_s, u"Teklif|"_s}));
}

VEXA_INSTANTIATE_BACKENDS(ShippedHistoryList);

/// The ledger's voucher sources as the program's modules register them.
class ShippedVoucherSources : public vexa::testing::SessionTest
{
};

// A deleted voucher frees the invoices and account movements posted to it,
// and only those.
TEST_P(ShippedVoucherSources, TheInvoicesAndAccountMovementsOfAVoucherAreFreed)
{
    const app::ProgramModules modules(session().registry());
    // Record numbers 1 and 2 differ from voucher numbers 5 and 6, so a release that mistook one
    // for the other would free nothing and fail. The records of voucher 6 are there to show that
    // they stay posted.
    db().exec(u"INSERT INTO STKFIS (FISNO, MHFISNO) VALUES (1, 5), (2, 6)"_s);
    db().exec(u"INSERT INTO CARIHAR (CREFNO, MHFISNO) VALUES (1, 5), (2, 6)"_s);
    const ledger::VoucherSources &sources = session().registry().part<ledger::VoucherSources>();
    // The letter picks the source and the number is the voucher's: F reaches STKFIS and C reaches
    // CARIHAR. Freeing a record sets its MHFISNO back to 0 and keeps the row.
    sources.release(db(), u"F"_s, 5);
    EXPECT_EQ(rows(u"SELECT FISNO, MHFISNO FROM STKFIS ORDER BY FISNO"_s), (QStringList{u"1|0"_s, u"2|6"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARIHAR WHERE MHFISNO = 5"_s), 1) << "an invoice's release leaves the movements";
    sources.release(db(), u"C"_s, 5);
    EXPECT_EQ(rows(u"SELECT CREFNO, MHFISNO FROM CARIHAR ORDER BY CREFNO"_s), (QStringList{u"1|0"_s, u"2|6"_s}));
    // A letter that no module has registered is reported as absent.
    EXPECT_FALSE(sources.has(u"M"_s));
}

// A deleted voucher frees the bank movements, card slips and cheque and
// note vouchers posted to it, each by its own letter.
TEST_P(ShippedVoucherSources, TheTreasurysRecordsOfAVoucherAreFreed)
{
    const app::ProgramModules modules(session().registry());
    const ledger::VoucherSources &sources = session().registry().part<ledger::VoucherSources>();
    // CEKB and SENB share the key name BOREFNO but are separate tables with separate letters, E
    // and S.
    const struct
    {
        QString letter;
        QString table;
        QString key;
    } cases[] = {{u"B"_s, u"BANKAH"_s, u"BREFNO"_s}, {u"R"_s, u"KKM"_s, u"REFNO"_s}, {u"E"_s, u"CEKB"_s, u"BOREFNO"_s},
                 {u"S"_s, u"SENB"_s, u"BOREFNO"_s}};
    // Table and column names cannot be bound as parameters, so they are joined into the statement
    // from the fixed cases above.
    for (const auto &c : cases)
        db().exec(u"INSERT INTO "_s + c.table + u" ("_s + c.key + u", MHFISNO) VALUES (1, 5), (2, 6)"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letter.toStdString());
        sources.release(db(), c.letter, 5);
        // Sorting by 1 means by the first selected column, which is the key whatever its name is
        // in the table at hand. Record 1 must be back at 0 and record 2 still at voucher 6.
        EXPECT_EQ(rows(u"SELECT "_s + c.key + u", MHFISNO FROM "_s + c.table + u" ORDER BY 1"_s), (QStringList{u"1|0"_s, u"2|6"_s}));
    }
}

VEXA_INSTANTIATE_BACKENDS(ShippedVoucherSources);

} // namespace
