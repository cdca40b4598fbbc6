#include "accounts/card/carddetaillists.h"
#include "accounts/card/carddetailopenings.h"
#include "accounts/card/cardpagevisibility.h"
#include "accounts/cardactions/cardactions.h"
#include "app/programmodules.h"
#include "core/connection/sqlfunctions.h"
#include "core/registry/registry.h"
#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/filter/tfmfilterfrm.h"
#include "ledger/statements/statementtemplate.h"
#include "platform/data/memorydataset.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "shell/dispatcher/menudispatcher.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/sidemenu/quickcreate.h"
#include "tests/core/sessiontest.h"
#include "tests/support/qtprinters.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

const QString NotYet = u"Bu bölüm henüz kullanılamıyor"_s;

/// The menu codes whose opener is registered but answers "Bu bölüm henüz
/// kullanılamıyor" for the kind the code gives it (none now).
const QStringList KindsToCome{};

/// The openers the menu and the program's forms call whose windows come
/// with subsystems not built yet: each answers "Bu bölüm henüz
/// kullanılamıyor". A name leaves the list when its module registers it.
const QStringList StillToCome{
    u"AktTakipAc"_s, u"ArizaKodAnalizAc"_s, u"Arz_CevapSureAc"_s, u"EkipAracStokTakibiAc"_s, u"EkipTakipAc"_s,
    u"EkipTakipPlanAc"_s, u"FirsatTakipAc"_s, u"KartYetkili_Ogun_ListAc"_s,
    u"KrediTakibiAc"_s, u"MailCenterAc"_s, u"MasrafDetSorAc"_s, u"MasrafYonetimAc"_s,
    u"NakitAkisLstAc"_s,
    u"SoruformAc"_s, u"SoruformMAc"_s,
    u"TelefonCevirAc"_s, u"UreStepAc"_s,
    u"UretimTakipAc"_s, u"WordDokum"_s,
    u"aktrprAc"_s, u"aktstepAc"_s, u"animsatici_2Ac"_s, u"animsatici_takipAc"_s,
    u"anketyonetAc"_s, u"arac_maskodAc"_s, u"arac_otoAc"_s, u"arackiralamaAc"_s, u"arz_bAc"_s, u"arz_bakimliAc"_s,
    u"arz_calisilmayanmusteriAc"_s, u"arz_kapasitekullanimAc"_s, u"arz_karalisteAc"_s, u"arz_oh3Ac"_s, u"arz_ohAc"_s,
    u"arztekrarsorAc"_s, u"babsformAc"_s, u"btakipAc"_s,
    u"btakiprprAc"_s, u"carikartserAc"_s, u"eDefterAc"_s,
    u"egitimAc"_s, u"egitimkAc"_s, u"ekiptgirAc"_s, u"ekipyetkiAc"_s, u"emirAc"_s,
    u"fat_babsformAc"_s, u"firsatAc"_s,
    u"google_mapsAc"_s, u"gorusmeler2Ac"_s, u"istakip2Ac"_s, u"istakipAc"_s,
    u"istakip_takvimAc"_s, u"istakiptel22Ac"_s, u"istakiptelAc"_s,
    u"izin_tahakkukAc"_s, u"kalite_dokumantakibiAc"_s,
    u"kalite_duzonleyicifaaliyetAc"_s, u"kalite_klbsertifikaAc"_s, u"kalite_klbyonetimAc"_s,
    u"krediAc"_s,
    u"kulmalserfisAc"_s, u"kysbelgeAc"_s, u"kysbelgedagitimAc"_s, u"malzihtlistAc"_s, u"masrafbaksorAc"_s,
    u"mrsAc"_s,
    u"odemepln2Ac"_s, u"odemepln2ListAc"_s, u"pazdurumAc"_s, u"pers_izin_cizelgeAc"_s, u"pers_satanlzAc"_s,
    u"pers_tahakkukAc"_s, u"persizinleriAc"_s, u"policeAc"_s, u"rapservisprimAc"_s, u"rarzanalizsorAc"_s,
    u"receteAc"_s, u"rootbilgiAc"_s, u"rootbolgeAc"_s, u"satanalizsorAc"_s,
    u"seregitimAc"_s, u"serkart_analizAc"_s, u"serkart_anketanalizAc"_s, u"servisprimAc"_s,
    u"servisprimkodlariAc"_s, u"seyahatAc"_s, u"sikayetAc"_s, u"siph2uretAc"_s,
    u"sormuscekAc"_s,
    u"sormusceklstAc"_s, u"sormussenAc"_s, u"sormussenbakAc"_s, u"sormussenlstAc"_s, u"sormussenoztAc"_s,
    u"sozbakcihazAc"_s,
    u"stokteklistAc"_s,
    u"tahminigelirgiderAc"_s,
    u"teknikaktarAc"_s, u"tekniktAc"_s, u"toplantitakibiAc"_s,
    u"toplufaturaAc"_s, u"yonetici_konsoluAc"_s};

/// What one call of an opener did.
struct Outcome
{
    QStringList reached;
    QStringList windows;
    QStringList messages;
    QString fault;
};

/// The whole program on a firm of the shipped menu, its administrator
/// logged in, the main window standing. The session's openers are those of
/// the program's modules (registered in a registry of their own), each
/// noting that it was reached; the names still to come note it too and
/// answer as an opener nobody registered does.
class AllOpeners : public vexa::testing::SessionTest
{
protected:
    // The firm has the program's SQL functions, as the upgrade makes them.
    void addSqlFunctions(core::SqlFunctions &functions) override
    {
        core::Registry registry;
        const app::ProgramModules modules(registry);
        for (const core::SqlFunction &function : registry.part<core::SqlFunctions>().all())
            functions.add(function);
    }

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        m_modules = std::make_unique<app::ProgramModules>(session().registry());
        m_program = std::make_unique<app::ProgramModules>(m_programRegistry);
        for (const QString &name : programOpeners().names())
            openers().registerOpener(name, [this, name](const core::OpenerCall &call) {
                m_reached << name;
                programOpeners().open(name, call);
            });
        for (const QString &name : StillToCome)
            openers().registerOpener(name, [this, name](const core::OpenerCall &) {
                m_reached << name;
                core::notYetAvailable();
            });
        session().KullaniciKodu = u"99"_s;
        setParameter(u"KURAL"_s, u"Yok"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP, TELEFON, EMAIL) "
                  "VALUES ('A1', 'Akın Ticaret', 'K', '5551234', 'akin@example.com')"_s);
        m_main = std::make_unique<shell::Tfmenu>(session());
        // A filter screen or a modal window is confirmed as a user does; a
        // modal window other than a filter screen counts as opened.
        QObject::connect(&m_confirm, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (!dynamic_cast<framework::TfmFilterFrm *>(dialog))
                m_modalShown << dialog->metaObject()->className();
            dialog->accept();
        });
        m_confirm.start(10);
    }

    void TearDown() override
    {
        m_confirm.stop();
        closeWindows();
        m_main.reset();
        m_program.reset();
        m_modules.reset();
        SessionTest::TearDown();
    }

    /// Calls `call` as a user's click does and checks what it did: a window
    /// opened, or the warning of a window still to come. `opener`, the name
    /// the caller gives (empty where the caller keeps it), is reached:
    /// registered or on the list.
    void expectOpens(const QString &what, const QString &opener, const std::function<void()> &call)
    {
        SCOPED_TRACE(what.toStdString());
        const Outcome outcome = click(call);
        for (const QString &name : outcome.reached)
            m_reachedAll.insert(name);
        EXPECT_EQ(outcome.fault, QString());
        if (!opener.isEmpty()) {
            EXPECT_TRUE(outcome.reached.contains(opener)) << qPrintable(opener) << " is neither registered nor to come";
        }
        const bool toCome = KindsToCome.contains(what)
            || std::any_of(outcome.reached.cbegin(), outcome.reached.cend(),
                           [](const QString &name) { return StillToCome.contains(name); });
        if (toCome) {
            EXPECT_EQ(outcome.windows, QStringList());
            EXPECT_TRUE(outcome.messages.contains(NotYet)) << qPrintable(outcome.messages.join(u'/'));
        } else {
            EXPECT_NE(outcome.windows, QStringList()) << "no window opened";
            EXPECT_FALSE(outcome.messages.contains(NotYet));
        }
    }

    core::FormOpeners &openers() { return session().registry().part<core::FormOpeners>(); }
    core::FormOpeners &programOpeners() { return m_programRegistry.part<core::FormOpeners>(); }

    /// Runs `call` as a user's click does and closes what it opened.
    Outcome click(const std::function<void()> &call)
    {
        Outcome outcome;
        const QSet<QWidget *> before = shownWindows();
        m_reached.clear();
        m_modalShown.clear();
        messages.clear();
        try {
            call();
        } catch (const platform::Abort &) {
        } catch (const platform::LogicError &e) {
            outcome.fault = e.text();
        } catch (const platform::UserError &e) {
            outcome.fault = e.text();
        } catch (const std::exception &e) {
            outcome.fault = QString::fromLocal8Bit(e.what());
        }
        QCoreApplication::processEvents();
        for (QWidget *w : shownWindows() - before)
            outcome.windows << w->metaObject()->className();
        outcome.windows << m_modalShown;
        outcome.reached = m_reached;
        for (const core::ScriptedMessages::Shown &box : messages.shown())
            outcome.messages << box.text;
        closeWindows();
        return outcome;
    }

    /// The windows shown: the main window's children and those of their own.
    QSet<QWidget *> shownWindows() const
    {
        QSet<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_main.get() && w->isVisible())
                shown << w;
        for (const QMdiArea *area : m_main->findChildren<QMdiArea *>())
            for (const QMdiSubWindow *child : area->subWindowList())
                shown << child->widget();
        return shown;
    }

    void closeWindows()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_main.get() && w->isVisible())
                w->close();
        if (m_main)
            for (QMdiArea *area : m_main->findChildren<QMdiArea *>())
                area->closeAllSubWindows();
        QCoreApplication::processEvents();
    }

    shell::Tfmenu &main() { return *m_main; }

    core::Registry m_programRegistry;
    std::unique_ptr<app::ProgramModules> m_program;
    std::unique_ptr<app::ProgramModules> m_modules;
    std::unique_ptr<shell::Tfmenu> m_main;
    framework::ScriptedDialogs m_dialogs;
    QTimer m_confirm;
    QStringList m_reached;
    QSet<QString> m_reachedAll;
    QStringList m_modalShown;
};

/// One row of an account card's detail list, of every column the lists'
/// openings read.
class DetailRow
{
public:
    DetailRow()
    {
        const std::pair<const char *, QVariant> columns[] = {
            {"KODU", u"A1"_s}, {"ADRESKOD", u"MERKEZ"_s}, {"FISTURU", u"Verilen"_s}, {"TELEFON", u"5551234"_s},
            {"EMAIL", u"akin@example.com"_s}, {"GORUSNO", 1.0}, {"REFNO", 1.0}, {"AKTIVITE", 1.0}, {"SISNO", 1.0},
            {"FISNO", 1.0}, {"SIPNO", 1.0}};
        for (const auto &[column, value] : columns) {
            const bool text = value.typeId() == QMetaType::QString;
            m_row.addField(QLatin1String(column), text ? platform::FieldType::Text : platform::FieldType::Float,
                           text ? 30 : 0);
        }
        m_row.open();
        m_row.append();
        for (const auto &[column, value] : columns)
            m_row.fieldByName(QLatin1String(column)).setValue(value);
        m_row.post();
    }

    const platform::Dataset &row() const { return m_row; }

private:
    platform::MemoryDataset m_row;
};

// Every opener the menu's codes, the definition-form table, the account
// card and the quick-create list call, and every one a module registers,
// opens its window offscreen with the arguments its caller gives (its
// fromCall reads them all), or is still to come and says so.
TEST_P(AllOpeners, EachOpenerOpensItsWindowWithTheArgumentsItsCallersGive)
{
    for (const core::MenuEntry *entry : session().registry().part<core::MenuEntries>().all()) {
        if (entry->kind == core::MenuEntry::Kind::FormClass)
            continue;
        const QString code = QString::fromUtf8(entry->code);
        const char *opener = entry->kind == core::MenuEntry::Kind::Report ? shell::ReportOpener : entry->target;
        expectOpens(u"menu code "_s + code, QString::fromUtf8(opener), [&] { main().u4fprg(code); });
    }

    const core::DefinitionForms &forms = session().registry().part<core::DefinitionForms>();
    for (const QString &table : forms.tables())
        expectOpens(u"a missing code of "_s + table, {},
                    [&] { forms.open({session(), table, {}, {u"YENI1"_s}, {}, nullptr}); });

    const accounts::CardContext card{u"A1"_s, u"M_CARI_KART"_s, session().Bugun};
    const DetailRow row;
    const auto expectCardOpens = [&](const QString &what, const accounts::DetailOpening &opening) {
        expectOpens(what, opening.opener, [&] { accounts::runDetailOpening(session(), opening, nullptr); });
    };
    for (accounts::DetailList list : accounts::detailLists()) {
        const QString table = accounts::detailListTable(list);
        if (const auto opening = accounts::newDetailOpening(list, card))
            expectCardOpens(u"the account card's new row of "_s + table, *opening);
        if (const auto opening = accounts::openDetailOpening(list, row.row(), card))
            expectCardOpens(u"the account card's row of "_s + table, *opening);
    }
    for (accounts::CardMenuItem item : accounts::cardMenuItems())
        if (const auto opening = accounts::cardMenuOpening(item, row.row(), card.fcmodul))
            expectCardOpens(u"the account card's menu item "_s + accounts::cardMenuName(item), *opening);
    expectCardOpens(u"the account card's related account"_s, accounts::relatedCardOpening(u"K"_s, u"A1"_s));

    for (const shell::QuickCreateRow &quick : shell::quickCreateRows(session()))
        if (!quick.isSeparator())
            expectOpens(u"quick-create entry "_s + quick.MENU_ADI, {},
                        [&] { shell::runQuickCreate(session(), quick.MENU_SIRA, &main()); });

    // The invoice form's waybill pick, with the account and invoice it gives.
    expectOpens(u"the invoice's waybill pick"_s, u"irsaktarAc"_s, [&] {
        openers().open(u"irsaktarAc"_s, {.session = session(),
                                         .sender = &main(),
                                         .extras = {{u"cTip"_s, u"S"_s},
                                                    {u"cKodu"_s, u"A1"_s},
                                                    {u"cFisTuru"_s, u"Satış"_s},
                                                    {u"nFisNo"_s, 0.0}}});
    });

    // The link codes of a module, as the modules menu opens them.
    expectOpens(u"the link codes of a module"_s, u"mhBaglantiKodlariAc"_s, [&] {
        openers().open(u"mhBaglantiKodlariAc"_s,
                       {.session = session(), .sender = &main(), .extras = {{u"cbaglantikodu"_s, u"71"_s}}});
    });

    // A statement template's editor, as the template list opens it.
    expectOpens(u"a statement template's editor"_s, u"mhMaliTabloAc"_s, [&] {
        const double fisno = ledger::statements::addTemplate(db(), u"GL"_s, u"Deneme"_s);
        openers().open(u"mhMaliTabloAc"_s, {.session = session(),
                                            .sender = &main(),
                                            .extras = {{u"cFisTuru"_s, u"GL"_s}, {u"nFisNo"_s, fisno}}});
    });

    // The openers only the program's windows call: called bare.
    for (const QString &name : programOpeners().names())
        if (!m_reachedAll.contains(name))
            expectOpens(u"opener "_s + name, name,
                        [&] { openers().open(name, {.session = session(), .sender = &main()}); });

    for (const QString &name : StillToCome) {
        EXPECT_FALSE(programOpeners().hasOpener(name)) << qPrintable(name) << " is registered: it is no longer to come";
        EXPECT_TRUE(m_reachedAll.contains(name)) << qPrintable(name) << " is called by nothing";
    }
}

// A call that names an argument its opener does not know is a program
// fault: it is refused before a window opens, naming the opener and the
// argument.
TEST_P(AllOpeners, AMisspeltArgumentNameIsRefused)
{
    const QStringList names = programOpeners().names();
    ASSERT_GE(names.size(), 40);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const Outcome outcome = click([&] {
            openers().open(name, {.session = session(), .sender = &main(), .extras = {{u"cKoduu"_s, u"A1"_s}}});
        });
        EXPECT_EQ(outcome.fault, u"%1 açıcısının \"cKoduu\" adlı bir bağımsız değişkeni yok"_s.arg(name));
        EXPECT_EQ(outcome.windows, QStringList());
    }
}

VEXA_INSTANTIATE_BACKENDS(AllOpeners);

} // namespace
