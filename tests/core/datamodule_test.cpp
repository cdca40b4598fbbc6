/*
 * Runs the core's session-level functions and checks what they load into the session, write to the
 * firm's tables, refuse and show in message boxes. The fixture tests work on a firm database whose
 * parameters are cleared first, so a key that a test does not set counts as missing; they seed
 * rows, call the function with the shared session, then look at the session's slots, the tables or
 * the recorded messages. The last tests use no fixture: each builds its own Session on an ini file
 * in a temporary directory, and those needing PostgreSQL skip when no test cluster is configured.
 */
#include "core/connection/connection.h"
#include "core/rights/rights.h"
#include "core/session/workfolders.h"
#include "core/settings/cardsettings.h"
#include "core/settings/formats.h"
#include "core/settings/settingsload.h"
#include "core/users/usercode.h"
#include "platform/db/civiltime.h"

#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vexa::core;
using vexa::platform::DbError;

namespace {

class DataModule : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // GTEST_SKIP in a base SetUp only returns from that function, so the skipped state has to
        // be asked for here; otherwise the parameters would be cleared on a database that may not
        // be there.
        if (!IsSkipped())
            clearParameters();
    }

    // Writes the four decimal keys with different numbers, so that a value landing in the wrong
    // field is seen. carDec is the only one a test chooses.
    void setDecimals(const char *carDec)
    {
        setParameter(QStringLiteral("CAR_DEC"), QLatin1String(carDec));
        setParameter(QStringLiteral("BFIYAT_DEC"), QStringLiteral("4"));
        setParameter(QStringLiteral("CAR_DOVDEC"), QStringLiteral("6"));
        setParameter(QStringLiteral("STK_MIKDEC"), QStringLiteral("3"));
    }

    /// DOVIZ as "CODE=NAME" in code order; a null code shows as "NULL".
    QStringList currencyRows()
    {
        QStringList rows;
        vexa::platform::Query q(db(), QStringLiteral("SELECT DOVKOD, DOVADI FROM DOVIZ ORDER BY DOVKOD"));
        q.exec();
        while (q.next()) {
            // Kept as a QVariant because toString turns a null code into the same empty text as an
            // empty one. An empty code named Boş gives "=Boş", a null one "NULL=Boş".
            const QVariant code = q.value(QStringLiteral("DOVKOD"));
            rows << (code.isNull() ? QStringLiteral("NULL") : code.toString()) + QLatin1Char('=') + q.text(QStringLiteral("DOVADI"));
        }
        return rows;
    }
};

TEST_P(DataModule, AyarlariYukleReadsEverySetting)
{
    setDecimals("2");
    setParameter(QStringLiteral("CAR_DEC_TEKLIF"), QStringLiteral("1"));
    setParameter(QStringLiteral("BFIYAT_DEC_TEK"), QStringLiteral("5"));
    const char *texts[][2] = {{"DOVKOD1", "TL"}, {"DOVAD1", "Türk Lirası"}, {"DOVKOD2", "D"}, {"DOVAD2", "Dolar"},
                              {"DOVKOD3", "E"}, {"DOVAD3", "Euro"}, {"DOVKOD4", "S"}, {"DOVAD4", "Sterlin"},
                              {"TELFORMAT", "(999) 999 99 99"}, {"STK_DEPOKNT", "E"}, {"STK_RAFKNT", "H"}, {"CKPGKOD", "A"}};
    for (const auto &t : texts)
        setParameter(QLatin1String(t[0]), QString::fromUtf8(t[1]));

    Session &s = session();
    AyarlariYukle(s);
    const Formats &f = s.slot<Formats>();
    const StockRightSwitches &stock = s.slot<StockRightSwitches>();
    const CardSettings &cards = s.slot<CardSettings>();
    EXPECT_EQ((std::vector<int>{f.CarDec, f.BFiyatDec, f.CarDovDec, f.CarDecTeklif, f.BFiyatDecTek, f.StkMikDec}),
              (std::vector<int>{2, 4, 6, 1, 5, 3}));
    EXPECT_EQ((QStringList{f.DovKod1, f.DovAd1, f.DovKod2, f.DovAd2, f.DovKod3, f.DovAd3, f.DovKod4, f.DovAd4, f.TelFormat,
                           cards.CkpgKod}),
              (QStringList{QStringLiteral("TL"), QStringLiteral("Türk Lirası"), QStringLiteral("D"), QStringLiteral("Dolar"),
                           QStringLiteral("E"), QStringLiteral("Euro"), QStringLiteral("S"), QStringLiteral("Sterlin"),
                           QStringLiteral("(999) 999 99 99"), QStringLiteral("A")}));
    // The switches are stored as letters: E loads as true, H as false.
    EXPECT_TRUE(stock.StkDepoKnt);
    EXPECT_FALSE(stock.StkRafKnt);
}

// Two kinds of key are told apart: a quotation decimal that is no number or is missing loads as 0,
// while a bad CAR_DOVDEC ends the load with a UserError.
TEST_P(DataModule, AyarlariYukleGivesZeroForABadQuotationDecimalButStopsOnABadAmountDecimal)
{
    setDecimals("2");
    setParameter(QStringLiteral("CAR_DEC_TEKLIF"), QStringLiteral("iki"));
    Session &s = session();
    Formats &f = s.slot<Formats>();
    AyarlariYukle(s);
    EXPECT_EQ(f.CarDecTeklif, 0);
    EXPECT_EQ(f.BFiyatDecTek, 0) << "missing";

    // The row is changed directly in PARL after a successful load, so the second call must read
    // the table again to notice it.
    db().exec(QStringLiteral("UPDATE PARL SET PARDATA = 'iki' WHERE PARKOD = 'CAR_DOVDEC'"));
    f.DovKod1 = QStringLiteral("eski");
    try {
        AyarlariYukle(s);
        FAIL() << "a non-numeric CAR_DOVDEC was accepted";
    } catch (const vexa::platform::UserError &e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("CAR_DOVDEC"))) << qPrintable(e.text());
    }
    EXPECT_EQ(f.CarDec, 2) << "read before the failing key";
    EXPECT_EQ(f.BFiyatDec, 4);
    // The first load left CarDovDec at 6 and StkMikDec at 3, so the zeros show that the decimals
    // are reset before the keys are read. CarDec and BFiyatDec were filled again before the stop.
    EXPECT_EQ((std::vector<int>{f.CarDovDec, f.CarDecTeklif, f.BFiyatDecTek, f.StkMikDec}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(f.DovKod1, QStringLiteral("eski")) << "after the failing key nothing is read";
}

TEST_P(DataModule, AyarlariYukleStopsWhenAStrictKeyIsMissing)
{
    setParameter(QStringLiteral("CAR_DEC"), QStringLiteral("2"));
    EXPECT_THROW(AyarlariYukle(session()), vexa::platform::UserError);
}

TEST_P(DataModule, DovizTablosuYazWritesEachCodeOnceCutToThreeCharacters)
{
    Formats &f = session().slot<Formats>();
    // This row must be gone afterwards: the table is replaced by the session's currencies, not
    // added to.
    db().exec(QStringLiteral("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('X', 'eski')"));
    f.DovKod1 = QStringLiteral("TL");
    f.DovAd1 = QStringLiteral("Türk Lirası");
    f.DovKod2 = QStringLiteral("USDX");
    f.DovAd2 = QStringLiteral("Dolar");
    // The same code as the first currency. The earlier one wins, so TL keeps the name Türk Lirası
    // and this name is dropped.
    f.DovKod3 = QStringLiteral("TL");
    f.DovAd3 = QStringLiteral("İkinci");
    // A null code is still written, as an empty text and not as NULL, which is why the first
    // expected row is "=Boş". USDX from above is cut to USD.
    f.DovKod4 = QString();
    f.DovAd4 = QStringLiteral("Boş");
    DovizTablosuYaz(session());
    EXPECT_EQ(currencyRows(), (QStringList{QStringLiteral("=Boş"), QStringLiteral("TL=Türk Lirası"), QStringLiteral("USD=Dolar")}));
}

TEST_P(DataModule, DovizTablosuYazReadsTheCurrenciesWhenTheSessionHasNone)
{
    const char *texts[][2] = {{"DOVKOD1", "TL"}, {"DOVAD1", "Lira"}, {"DOVKOD2", "E"},
                              {"DOVAD2", "Euro"}, {"DOVKOD3", "E"}, {"DOVAD3", "Avro"}};
    for (const auto &t : texts)
        setParameter(QLatin1String(t[0]), QLatin1String(t[1]));
    // AyarlariYukle has not run, so the session holds no currencies and the function has to fetch
    // them from the parameters. The second E is dropped in favour of Euro, and the unset fourth
    // currency becomes the row "=".
    DovizTablosuYaz(session());
    EXPECT_EQ(currencyRows(), (QStringList{QStringLiteral("="), QStringLiteral("E=Euro"), QStringLiteral("TL=Lira")}));
}

TEST_P(DataModule, ServisAlanOkuReadsOnlyRealColumnsOfServis)
{
    db().exec(QStringLiteral("UPDATE SERVIS SET FIRMAADI = 'Deneme Ltd.', VERSNO = NULL"));
    EXPECT_EQ(ServisAlanOku(session(), QStringLiteral("firmaadi")), QStringLiteral("Deneme Ltd."));
    EXPECT_EQ(ServisAlanOku(session(), QStringLiteral("VERSNO")), QString());
    // Besides an unknown name and an empty one, these are texts that would form a working SELECT
    // if they were pasted in unchecked: a number, an aggregate, a change of table. A real column
    // of SERVIS gets through in upper or lower case.
    const QString refused[] = {QStringLiteral("YOKALAN"), QStringLiteral("FIRMAADI FROM KULLAN --"), QStringLiteral("1"),
                               QStringLiteral("COUNT(*)"), QString()};
    for (const QString &column : refused)
        EXPECT_THROW(ServisAlanOku(session(), column), DbError) << qPrintable(column);
}

TEST_P(DataModule, SunucuTarihiIsTheServersDateWithoutTime)
{
    const QDateTime now = SunucuZamani(session());
    ASSERT_TRUE(now.isValid());
    EXPECT_LT(qAbs(now.secsTo(vexa::platform::civilNow())), 120);
    const QDate today = SunucuTarihi(session());
    // Midnight may pass between the two calls: a time read at 23:59:59 can be followed by the next
    // day's date.
    EXPECT_TRUE(today == now.date() || today == now.date().addDays(1));
}

TEST_P(DataModule, KullanKNOChangeRefusesAnExistingUserCode)
{
    db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI) VALUES ('12', 'Ayşe')"));
    EXPECT_THROW(kullanKNOChange(session(), QStringLiteral("12")), vexa::platform::Abort);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("12\n\n Kod mevcut"));
    EXPECT_EQ(messages.shown()[0].caption, QString());
    EXPECT_EQ(messages.shown()[0].kind, 2);

    // Forgets the box of the refused code, so the last check covers just the two calls below. An
    // empty code counts as free.
    messages.clear();
    EXPECT_NO_THROW(kullanKNOChange(session(), QStringLiteral("13")));
    EXPECT_NO_THROW(kullanKNOChange(session(), QString()));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(DataModule, AFailedConnectionIsClosedAndShowsTheErrorUnderTwoEmptyLines)
{
    Session &s = session();
    // The session must be connected beforehand, or the closed connection after the failure would
    // prove nothing.
    ASSERT_TRUE(s.DBConn.isOpen());
    const vexa::platform::ConnectionSettings good = firm().settings();
    const QString missing = isPostgres() ? QStringLiteral("vexa_yok_db") : QDir::temp().filePath(QStringLiteral("vexa_yok/firma.db"));
    EXPECT_FALSE(VeritabaniBaglan(s, QStringLiteral("TEST"), good.host, missing));
    EXPECT_FALSE(s.DBConn.isOpen());
    ASSERT_EQ(messages.shown().size(), 1);
    const auto shown = messages.shown()[0];
    EXPECT_EQ(shown.caption, QStringLiteral("Hata"));
    EXPECT_EQ(shown.kind, 2);
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Bağlantı yapılamadı\n\n"))) << qPrintable(shown.text);
    EXPECT_GT(shown.text.size(), QStringLiteral("Bağlantı yapılamadı\n\n").size()) << "the error's text follows";
    EXPECT_FALSE(QFile::exists(missing)) << "a missing firm file is never created";

    // The same session can connect again after a failure, with the settings saved at the start.
    EXPECT_TRUE(VeritabaniBaglan(s, QStringLiteral("TEST"), good.host, good.database));
    EXPECT_TRUE(s.DBConn.isOpen());
}

VEXA_INSTANTIATE_BACKENDS(DataModule);

/// The login password lives sealed in the settings; whatever the failure,
/// neither the box nor the error's log text may show it.
TEST(DataModulePostgres, AFailedLoginNeverShowsThePassword)
{
    if (!vexa::testing::FirmDatabase::postgresConfigured())
        GTEST_SKIP() << "no PostgreSQL test cluster";
    QTemporaryDir dir;
    ScriptedMessages messages;
    const QString password = QStringLiteral("Pa55-Gizli-Deger");
    vexa::platform::ConnectionSettings login = vexa::testing::FirmDatabase::postgresAdminSettings();
    login.password = password;

    struct Case { const char *what; QString host; int port; QString database; QString user = {}; };
    // The cases fail for different reasons, so the error text is built differently each time.
    // Names under .invalid are reserved and never resolve, so that case does not depend on a real
    // host.
    const Case cases[] = {
        {"unknown database", login.host, login.port, QStringLiteral("vexa_olmayan_db")},
        {"unreachable port", login.host, 1, login.database},
        {"unknown server", QStringLiteral("sunucu.invalid"), login.port, login.database},
        {"wrong password", login.host, login.port, login.database, QStringLiteral("vexa_sifreli")},
    };
    for (const Case &c : cases) {
        Session s(dir.filePath(QStringLiteral("vexa.ini")));
        vexa::platform::ConnectionSettings settings = login;
        if (!c.user.isEmpty())
            settings.user = c.user;
        settings.port = c.port;
        // VeritabaniBaglan receives just host and database; port, user and password have to come
        // from the installation's settings.
        s.installation().setConnection(settings);
        messages.clear();
        EXPECT_FALSE(VeritabaniBaglan(s, QStringLiteral("TEST"), c.host, c.database)) << c.what;
        ASSERT_EQ(messages.shown().size(), 1) << c.what;
        EXPECT_FALSE(messages.lastText().contains(password)) << c.what << ": " << qPrintable(messages.lastText());

        // Opens the same target without the session in between, to reach the DbError and its
        // details. ADD_FAILURE does not leave the loop, so the remaining cases still run.
        settings.host = c.host;
        settings.database = c.database;
        vexa::platform::Database direct;
        try {
            direct.open(settings);
            ADD_FAILURE() << c.what << " opened";
        } catch (const DbError &e) {
            EXPECT_FALSE(e.details().contains(password)) << c.what << ": " << qPrintable(e.details());
        }
    }
}

TEST(DataModulePostgres, TheRightPasswordOpensTheConnection)
{
    if (!vexa::testing::FirmDatabase::postgresConfigured())
        GTEST_SKIP() << "no PostgreSQL test cluster";
    QTemporaryDir dir;
    ScriptedMessages messages;
    vexa::platform::ConnectionSettings login = vexa::testing::FirmDatabase::postgresAdminSettings();
    login.user = QStringLiteral("vexa_sifreli");
    login.password = QStringLiteral("dogru-sifre");
    Session s(dir.filePath(QStringLiteral("vexa.ini")));
    s.installation().setConnection(login);
    EXPECT_TRUE(VeritabaniBaglan(s, QStringLiteral("TEST"), login.host, login.database)) << qPrintable(messages.lastText());
    // Read through a separate QSettings to see the value as the file holds it, not as the
    // installation object returns it.
    const QString stored = QSettings(s.installation().filePath(), QSettings::IniFormat).value(QStringLiteral("Database/Password")).toString();
    EXPECT_FALSE(stored.contains(login.password)) << "the settings keep the password sealed";
}

TEST(ServerAddress, AServerNamesItsPortWhenItIsNotTheInstallations)
{
    QTemporaryDir dir;
    ScriptedMessages messages;
    Session s(dir.filePath(QStringLiteral("vexa.ini")));
    vexa::platform::ConnectionSettings installed;
    installed.backend = vexa::platform::Backend::Postgres;
    installed.host = QStringLiteral("varsayilan");
    installed.port = 5432;
    s.installation().setConnection(installed);
    // A port after the colon wins over the installation's 5432, and blanks around both parts are
    // dropped. An IPv6 address needs brackets to carry a port: "::1" is all host, "[::1]:5434" is
    // host ::1 with port 5434. An empty address means the installation's own server.
    const struct
    {
        const char *address;
        const char *host;
        int port;
    } cases[] = {
        {"sunucu", "sunucu", 5432},
        {"sunucu:5433", "sunucu", 5433},
        {" 10.0.0.5 : 6000 ", "10.0.0.5", 6000},
        {"[::1]:5434", "::1", 5434},
        {"::1", "::1", 5432},
        {"", "varsayilan", 5432},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const vexa::platform::ConnectionSettings firm = firmConnection(s, QLatin1String(c.address), QStringLiteral("f"));
        EXPECT_EQ(firm.host, QLatin1String(c.host));
        EXPECT_EQ(firm.port, c.port);
        // The address written back reads as the same server.
        const vexa::platform::ConnectionSettings again =
            firmConnection(s, serverAddress(s, firm.host, firm.port), QStringLiteral("f"));
        EXPECT_EQ(again.host, firm.host);
        EXPECT_EQ(again.port, firm.port);
    }
    // The port is left out when it equals the installation's 5432. Otherwise it is appended, with
    // brackets around an address that itself holds colons, or its end could not be told from the
    // port.
    EXPECT_EQ(serverAddress(s, QStringLiteral("sunucu"), 5432), QStringLiteral("sunucu"));
    EXPECT_EQ(serverAddress(s, QStringLiteral("::1"), 5433), QStringLiteral("[::1]:5433"));
    // TCP ports end at 65535, so 70000 is refused like 0 and text, with no fallback to the
    // installation's port.
    for (const char *bad : {"sunucu:port", "sunucu:0", "sunucu:70000", "[::1]:x"})
        EXPECT_THROW(firmConnection(s, QLatin1String(bad), QStringLiteral("f")), vexa::platform::UserError) << bad;

    // The installation's login of a firm is kept under the server's address.
    s.installation().setFirmLogin(QStringLiteral("sunucu:5433"), QStringLiteral("f"), {QStringLiteral("giris"), QStringLiteral("s")});
    EXPECT_EQ(firmConnection(s, QStringLiteral("sunucu:5433"), QStringLiteral("f")).user, QStringLiteral("giris"));
    // The host is the same but the port is 5432, not 5433, so the login kept above must not be
    // found.
    EXPECT_NE(firmConnection(s, QStringLiteral("sunucu"), QStringLiteral("f")).user, QStringLiteral("giris"))
        << "another server on the same host";
}

TEST(SessionFolders, WorkAndSystemFoldersLiveInTheDataFolder)
{
    QTemporaryDir dir;
    Session s(dir.filePath(QStringLiteral("vexa.ini")));
    prepareFolders(s, dir.path());
    EXPECT_EQ(s.GenelYol, dir.filePath(QStringLiteral("S_GENEL")));
    EXPECT_EQ(s.SistemYolu, dir.filePath(QStringLiteral("system")));
    EXPECT_TRUE(QFileInfo(s.GenelYol).isDir());
    EXPECT_TRUE(QFileInfo(s.SistemYolu).isDir());
    EXPECT_TRUE(s.ExeYolu.endsWith(QLatin1Char('/')));

    // The user code becomes a folder name, so it has to be set first, as does GenelYol, which
    // prepareFolders filled. Code 12 gives MailTemp/12/ below it, with the closing slash that
    // GenelYol lacks.
    s.KullaniciKodu = QStringLiteral("12");
    prepareMailFolder(s);
    EXPECT_EQ(s.MailTempYolu, s.GenelYol + QStringLiteral("/MailTemp/12/"));
    EXPECT_TRUE(QFileInfo(s.MailTempYolu).isDir());
}

} // namespace
