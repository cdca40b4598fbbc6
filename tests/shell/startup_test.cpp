#include "core/messages/scriptedmessages.h"
#include "core/session/datamodule.h"
#include "core/session/session.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/startup/demofirm.h"
#include "tests/support/firmdatabase.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;

namespace {

TEST(Startup, DemoFirmIsCreatedOnceAndCarriesTheSessionSettings)
{
    QTemporaryDir dir;
    core::ScriptedMessages messages;
    const QString path = shell::DemoFirm::ensure(dir.path(), vexa::testing::FirmDatabase::systemDefinitionFile());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(".new")));
    EXPECT_EQ(shell::DemoFirm::ensure(dir.path(), vexa::testing::FirmDatabase::systemDefinitionFile()), path);

    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    ASSERT_TRUE(core::VeritabaniBaglan(session, QStringLiteral("DEMO"), QString(), path)) << qPrintable(messages.lastText());
    core::AyarlariYukle(session);
    EXPECT_EQ(session.CarDec, 2);
    EXPECT_EQ(session.DovKod1, QStringLiteral("TL"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(Startup, DemoFirmWithoutTheSystemDefinitionLeavesNoFile)
{
    QTemporaryDir dir;
    core::ScriptedMessages messages;
    EXPECT_ANY_THROW(shell::DemoFirm::ensure(dir.path(), dir.filePath(QStringLiteral("yok.db"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(shell::DemoFirm::FileName))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(shell::DemoFirm::FileName) + QLatin1String(".new"))));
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
