#include "core/session/datamodule.h"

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
        if (!IsSkipped())
            clearParameters();
    }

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
    EXPECT_EQ((std::vector<int>{s.CarDec, s.BFiyatDec, s.CarDovDec, s.CarDecTeklif, s.BFiyatDecTek, s.StkMikDec}),
              (std::vector<int>{2, 4, 6, 1, 5, 3}));
    EXPECT_EQ((QStringList{s.DovKod1, s.DovAd1, s.DovKod2, s.DovAd2, s.DovKod3, s.DovAd3, s.DovKod4, s.DovAd4, s.TelFormat,
                           s.StkDepoKnt, s.StkRafKnt, s.CkpgKod}),
              (QStringList{QStringLiteral("TL"), QStringLiteral("Türk Lirası"), QStringLiteral("D"), QStringLiteral("Dolar"),
                           QStringLiteral("E"), QStringLiteral("Euro"), QStringLiteral("S"), QStringLiteral("Sterlin"),
                           QStringLiteral("(999) 999 99 99"), QStringLiteral("E"), QStringLiteral("H"), QStringLiteral("A")}));
}

TEST_P(DataModule, AyarlariYukleGivesZeroForABadQuotationDecimalButStopsOnABadAmountDecimal)
{
    setDecimals("2");
    setParameter(QStringLiteral("CAR_DEC_TEKLIF"), QStringLiteral("iki"));
    Session &s = session();
    AyarlariYukle(s);
    EXPECT_EQ(s.CarDecTeklif, 0);
    EXPECT_EQ(s.BFiyatDecTek, 0) << "missing";

    db().exec(QStringLiteral("UPDATE PARL SET PARDATA = 'iki' WHERE PARKOD = 'CAR_DOVDEC'"));
    s.DovKod1 = QStringLiteral("eski");
    try {
        AyarlariYukle(s);
        FAIL() << "a non-numeric CAR_DOVDEC was accepted";
    } catch (const vexa::platform::UserError &e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("CAR_DOVDEC"))) << qPrintable(e.text());
    }
    EXPECT_EQ(s.CarDec, 2) << "read before the failing key";
    EXPECT_EQ(s.BFiyatDec, 4);
    EXPECT_EQ((std::vector<int>{s.CarDovDec, s.CarDecTeklif, s.BFiyatDecTek, s.StkMikDec}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(s.DovKod1, QStringLiteral("eski")) << "after the failing key nothing is read";
}

TEST_P(DataModule, AyarlariYukleStopsWhenAStrictKeyIsMissing)
{
    setParameter(QStringLiteral("CAR_DEC"), QStringLiteral("2"));
    EXPECT_THROW(AyarlariYukle(session()), vexa::platform::UserError);
}

TEST_P(DataModule, DovizTablosuYazWritesEachCodeOnceCutToThreeCharacters)
{
    Session &s = session();
    db().exec(QStringLiteral("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('X', 'eski')"));
    s.DovKod1 = QStringLiteral("TL");
    s.DovAd1 = QStringLiteral("Türk Lirası");
    s.DovKod2 = QStringLiteral("USDX");
    s.DovAd2 = QStringLiteral("Dolar");
    s.DovKod3 = QStringLiteral("TL");
    s.DovAd3 = QStringLiteral("İkinci");
    s.DovKod4 = QString();
    s.DovAd4 = QStringLiteral("Boş");
    DovizTablosuYaz(s);
    EXPECT_EQ(currencyRows(), (QStringList{QStringLiteral("=Boş"), QStringLiteral("TL=Türk Lirası"), QStringLiteral("USD=Dolar")}));
}

TEST_P(DataModule, DovizTablosuYazReadsTheCurrenciesWhenTheSessionHasNone)
{
    const char *texts[][2] = {{"DOVKOD1", "TL"}, {"DOVAD1", "Lira"}, {"DOVKOD2", "E"},
                              {"DOVAD2", "Euro"}, {"DOVKOD3", "E"}, {"DOVAD3", "Avro"}};
    for (const auto &t : texts)
        setParameter(QLatin1String(t[0]), QLatin1String(t[1]));
    DovizTablosuYaz(session());
    EXPECT_EQ(currencyRows(), (QStringList{QStringLiteral("="), QStringLiteral("E=Euro"), QStringLiteral("TL=Lira")}));
}

TEST_P(DataModule, ServisAlanOkuReadsOnlyRealColumnsOfServis)
{
    db().exec(QStringLiteral("UPDATE SERVIS SET FIRMAADI = 'Deneme Ltd.', VERSNO = NULL"));
    EXPECT_EQ(ServisAlanOku(session(), QStringLiteral("firmaadi")), QStringLiteral("Deneme Ltd."));
    EXPECT_EQ(ServisAlanOku(session(), QStringLiteral("VERSNO")), QString());
    const QString refused[] = {QStringLiteral("YOKALAN"), QStringLiteral("FIRMAADI FROM KULLAN --"), QStringLiteral("1"),
                               QStringLiteral("COUNT(*)"), QString()};
    for (const QString &column : refused)
        EXPECT_THROW(ServisAlanOku(session(), column), DbError) << qPrintable(column);
}

TEST_P(DataModule, SunucuTarihiIsTheServersDateWithoutTime)
{
    const QDateTime now = SunucuZamani(session());
    ASSERT_TRUE(now.isValid());
    EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 120);
    const QDate today = SunucuTarihi(session());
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

    messages.clear();
    EXPECT_NO_THROW(kullanKNOChange(session(), QStringLiteral("13")));
    EXPECT_NO_THROW(kullanKNOChange(session(), QString()));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(DataModule, AFailedConnectionIsClosedAndShowsTheErrorUnderTwoEmptyLines)
{
    Session &s = session();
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
        s.installation().setConnection(settings);
        messages.clear();
        EXPECT_FALSE(VeritabaniBaglan(s, QStringLiteral("TEST"), c.host, c.database)) << c.what;
        ASSERT_EQ(messages.shown().size(), 1) << c.what;
        EXPECT_FALSE(messages.lastText().contains(password)) << c.what << ": " << qPrintable(messages.lastText());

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
    const QString stored = QSettings(s.installation().filePath(), QSettings::IniFormat).value(QStringLiteral("Database/Password")).toString();
    EXPECT_FALSE(stored.contains(login.password)) << "the settings keep the password sealed";
}

TEST(DataModuleColours, RenkleriAyarlaDerivesFromTheContentColourWithCarries)
{
    Session s(QDir::temp().filePath(QStringLiteral("vexa_renk_unused.ini")));
    const struct { WindowsColor content; WindowsColor minus5; WindowsColor plus5; WindowsColor plus15; } cases[] = {
        {16772071, 16772066, 16772076, 16772086},
        {0x0102FE, 0x0102F9, 0x010303, 0x01030D}, // a carry from red into green
        {0x010302, 0x0102FD, 0x010307, 0x010311}, // a borrow from green
    };
    for (const auto &c : cases) {
        s.IcerikRengi = c.content;
        RenkleriAyarla(s);
        EXPECT_EQ(s.GridSabitRengi, c.content);
        EXPECT_EQ(s.ToolbarRengi1, c.minus5);
        EXPECT_EQ(s.Toolbar2Rengi1, c.minus5);
        EXPECT_EQ(s.Toolbar2Rengi2, c.plus5);
        EXPECT_EQ(s.ToolbarRengi2, c.plus15);
    }
    EXPECT_EQ(RenkListesiDoldur(s), (QList<WindowsColor>{0x9CCA82, 0xD7BBFF, 0xD893CE, 0x3B3FC5, 0x4F6073, 0x5850A3,
                                                         0xE5FFE5, 0xFFC6C3}));
    EXPECT_EQ(toQColor(0x3B3FC5), QColor(0xC5, 0x3F, 0x3B)) << "red is the lowest byte";
}

class IconSets : public ::testing::Test
{
protected:
    /// Tiny PNGs "n.png" whose one pixel encodes n, except the numbers left out.
    QString folderWithout(const QList<int> &leftOut, int count = 204)
    {
        for (int n = 0; n < count; ++n) {
            if (leftOut.contains(n))
                continue;
            QImage image(1, 1, QImage::Format_RGB32);
            image.setPixel(0, 0, qRgb(n % 256, n / 256, 7));
            image.save(m_dir.filePath(QString::number(n) + QLatin1String(".png")));
        }
        return m_dir.path();
    }
    static int numberOf(const QImage &image)
    {
        const QRgb p = image.pixel(0, 0);
        return qRed(p) + 256 * qGreen(p);
    }
    static QList<int> numbers(const QList<QImage> &images)
    {
        QList<int> result;
        for (const QImage &image : images)
            result << numberOf(image);
        return result;
    }

    QTemporaryDir m_dir;
    Session m_session{m_dir.filePath(QStringLiteral("unused.ini"))};
};

TEST_F(IconSets, AMissingImageIsSkippedAndTheLaterOnesMoveDown)
{
    IkonSeti24Yukle(m_session, folderWithout({5, 38}));
    ASSERT_EQ(m_session.pngResim24.size(), 202);
    EXPECT_EQ(numberOf(m_session.pngResim24[4]), 4);
    EXPECT_EQ(numberOf(m_session.pngResim24[5]), 6);
    EXPECT_EQ(numberOf(m_session.pngResim24[201]), 203);
    EXPECT_EQ(numbers(m_session.pngResim24_2), (QList<int>{37, 39, 40, 41, 0, 1, 85, 87, 86, 10, 11, 43, 13}));
    EXPECT_EQ(numbers(m_session.pngResim24_2N), numbers(m_session.pngResim24_2));

    IkonSeti16Yukle(m_session, m_dir.path());
    ASSERT_EQ(m_session.imgResim16.size(), 82) << "0 to 83 without 5 and 38";
    EXPECT_EQ(numberOf(m_session.imgResim16[5]), 6);
}

TEST_F(IconSets, AFolderWithoutTheFirstImageChangesNothing)
{
    const QImage builtIn(2, 2, QImage::Format_RGB32);
    m_session.pngResim24 = {builtIn};
    m_session.imgResim16 = {builtIn, builtIn};
    const QString folder = folderWithout({0});
    IkonSeti24Yukle(m_session, folder);
    IkonSeti16Yukle(m_session, folder);
    EXPECT_EQ(m_session.pngResim24.size(), 1);
    EXPECT_TRUE(m_session.pngResim24_2.isEmpty());
    EXPECT_EQ(m_session.imgResim16.size(), 2);
}

/// An environment variable set for the guard's lifetime.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const QString &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

TEST_F(IconSets, AnEmptyFolderNameMeansTheSetBesideTheProgramElseInADataFolderNeverTheWorkingFolder)
{
    const ScopedEnvironment userData("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home")));
    const ScopedEnvironment installedData("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("installed")));
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    ASSERT_EQ(dataFolders.size(), 2);
    m_session.ExeYolu = m_dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
    const auto placeSet = [](const QString &folder, int images) {
        const QDir dir(QDir(folder).filePath(QStringLiteral("iconset16")));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        QImage image(1, 1, QImage::Format_RGB32);
        for (int n = 0; n < images; ++n)
            ASSERT_TRUE(image.save(dir.filePath(QString::number(n) + QLatin1String(".png"))));
    };

    const QString previous = QDir::currentPath();
    placeSet(m_dir.filePath(QStringLiteral("work")), 5);
    QDir::setCurrent(m_dir.filePath(QStringLiteral("work")));
    // Each place holds a set of its own size and takes precedence over the ones before it.
    const struct { const char *where; QString folder; int images; } places[] = {
        {"installed data folder", dataFolders[1], 2},
        {"user's data folder", dataFolders[0], 3},
        {"beside the program", m_session.ExeYolu, 4},
    };
    IkonSeti16Yukle(m_session, QString());
    EXPECT_TRUE(m_session.imgResim16.isEmpty()) << "the working folder's set was loaded";
    for (const auto &place : places) {
        placeSet(place.folder, place.images);
        IkonSeti16Yukle(m_session, QStringLiteral("  "));
        EXPECT_EQ(m_session.imgResim16.size(), place.images) << place.where;
    }
    QDir::setCurrent(previous);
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

    s.KullaniciKodu = QStringLiteral("12");
    prepareMailFolder(s);
    EXPECT_EQ(s.MailTempYolu, s.GenelYol + QStringLiteral("/MailTemp/12/"));
    EXPECT_TRUE(QFileInfo(s.MailTempYolu).isDir());
}

} // namespace
