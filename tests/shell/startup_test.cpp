#include "core/messages/scriptedmessages.h"
#include "core/connection/connection.h"
#include "core/settings/formats.h"
#include "core/settings/settingsload.h"
#include "core/session/session.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/startup/demofirm.h"
#include "shell/startup/startsession.h"
#include "tests/support/firmdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;

namespace {

TEST(Startup, DemoFirmIsCreatedOnceAndCarriesTheSessionSettings)
{
    QTemporaryDir dir;
    core::ScriptedMessages messages;
    const QString path =
        shell::DemoFirm::ensure(dir.path(), vexa::testing::FirmDatabase::systemDefinitionFile(), QStringLiteral("x"));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(".new")));
    EXPECT_EQ(shell::DemoFirm::ensure(dir.path(), vexa::testing::FirmDatabase::systemDefinitionFile(), QStringLiteral("x")),
              path);

    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    ASSERT_TRUE(core::VeritabaniBaglan(session, QStringLiteral("DEMO"), QString(), path)) << qPrintable(messages.lastText());
    core::AyarlariYukle(session);
    EXPECT_EQ(session.slot<vexa::core::Formats>().CarDec, 2);
    EXPECT_EQ(session.slot<vexa::core::Formats>().DovKod1, QStringLiteral("TL"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(Startup, DemoFirmWithoutTheSystemDefinitionLeavesNoFile)
{
    QTemporaryDir dir;
    core::ScriptedMessages messages;
    EXPECT_ANY_THROW(shell::DemoFirm::ensure(dir.path(), dir.filePath(QStringLiteral("yok.db")), QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(shell::DemoFirm::FileName))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(shell::DemoFirm::FileName) + QLatin1String(".new"))));
}

/// One start of the program in a scratch home: its settings file, its data
/// folder, and the message boxes it shows.
class StartSession : public ::testing::Test
{
protected:
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("config/vexa.ini")); }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data")); }
    QString demoFile() const { return QDir(dataFolder()).filePath(QLatin1String(shell::DemoFirm::FileName)); }
    QString scratch(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    bool start(const QString &dataFolder)
    {
        core::Session session(settingsFile());
        return shell::startSession(session, dataFolder, vexa::testing::FirmDatabase::systemDefinitionFile());
    }
    bool start() { return start(dataFolder()); }

    /// Settings of an SQLite firm in `database`.
    void nameFirm(const QString &database) const
    {
        QSettings raw(settingsFile(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("Database/Backend"), QStringLiteral("sqlite"));
        raw.setValue(QStringLiteral("Database/Name"), database);
    }
    QString namedFirm() const
    {
        return QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("Database/Name")).toString();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// The one box the start showed.
    QString shownText() const
    {
        EXPECT_EQ(messages.shown().size(), 1);
        return messages.lastText();
    }

    QTemporaryDir m_dir;
    core::ScriptedMessages messages;
};

TEST_F(StartSession, ANewInstallationWorksOnTheDemoFirmWhichIsMadeAnewWhenDeleted)
{
    ASSERT_TRUE(start()) << qPrintable(messages.lastText());
    EXPECT_EQ(namedFirm(), QLatin1String(shell::DemoFirm::FileName)) << "the settings name the demo as such";
    ASSERT_TRUE(QFileInfo::exists(demoFile()));

    // Settings of an older installation name the demo by its full path.
    for (const QString &name : {QString::fromLatin1(shell::DemoFirm::FileName), demoFile()}) {
        nameFirm(name);
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(demoFile() + QLatin1String(suffix));
        core::Session session(settingsFile());
        ASSERT_TRUE(shell::startSession(session, dataFolder(), vexa::testing::FirmDatabase::systemDefinitionFile()))
            << qPrintable(name) << ": " << qPrintable(messages.lastText());
        EXPECT_EQ(session.AktifFirma, QLatin1String(shell::DemoFirm::Alias));
        EXPECT_EQ(session.slot<vexa::core::Formats>().CarDec, 2) << "the session settings come from the demo firm";
        EXPECT_TRUE(QFileInfo::exists(demoFile())) << qPrintable(name);
        EXPECT_EQ(namedFirm(), name);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

TEST_F(StartSession, AMissingFirmFileIsAConnectionErrorNamingIt)
{
    const QString firm = scratch("firma.vexa");
    nameFirm(firm);
    EXPECT_FALSE(start());
    const QString text = shownText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Bağlantı yapılamadı"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(firm))) << qPrintable(text);
    EXPECT_FALSE(QFileInfo::exists(firm));
    EXPECT_FALSE(QFileInfo::exists(demoFile())) << "no demo in its place";
}

TEST_F(StartSession, AFileThatIsNoFirmOfThisProgramIsRefusedAndLeftAsItWas)
{
    const QString foreign = scratch("baska.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery(QStringLiteral("CREATE TABLE NOTLAR (METIN TEXT)"), db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    write(scratch("bos.vexa"), QByteArray());
    write(scratch("metin.vexa"), "Bu bir firma dosyası değil.\n");

    for (const QString &file : {scratch("bos.vexa"), scratch("metin.vexa"), foreign}) {
        const QByteArray before = contents(file);
        nameFirm(file);
        messages.clear();
        EXPECT_FALSE(start()) << qPrintable(file);
        const QString text = shownText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Bağlantı yapılamadı"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << qPrintable(text);
        EXPECT_EQ(contents(file), before) << qPrintable(file);
        EXPECT_FALSE(QFileInfo::exists(file + QLatin1String("-wal"))) << qPrintable(file);
    }
}

TEST_F(StartSession, ASettingsFileThatCannotBeReadStopsTheStartAndStaysAsWritten)
{
    const QByteArray broken = "[Database]\nBackend=sqlite\nName firma.vexa\nPassword=gizli\n";
    write(settingsFile(), broken);
    EXPECT_FALSE(start());
    const QString text = shownText();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(settingsFile()))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("yazılamadı"))) << qPrintable(text);
    EXPECT_EQ(contents(settingsFile()), broken);
    EXPECT_FALSE(QFileInfo::exists(demoFile())) << "no demo in its place";
}

TEST_F(StartSession, ADataFolderThatCannotBeMadeIsAMessage)
{
    write(scratch("dosya"), "a file where the data folder's parent should be");
    EXPECT_FALSE(start(scratch("dosya") + QLatin1String("/data")));
    const QString text = shownText();
    EXPECT_TRUE(text.contains(QStringLiteral("Klasör oluşturulamadı"))) << qPrintable(text);
}

TEST(Startup, MainWindowCarriesTheApplicationTitleAndTabbedChildren)
{
    QTemporaryDir dir;
    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    shell::Tfmenu window(session);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vexa Bilgi Yönetim Sistemleri"));
    EXPECT_EQ(window.mdiArea()->viewMode(), QMdiArea::TabbedView);
}

} // namespace
