#include "core/registry/registry.h"
#include "platform/db/query.h"
#include "shell/dispatcher/menuactions.h"
#include "shell/mainwindow/tfmenu.h"
#include "tests/core/sessiontest.h"
#include "tests/samplemodule/samplemodule.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace vexa;

namespace {

class SampleModuleTest : public vexa::testing::SessionTest
{
protected:
    /// The code of the sample's menu entry, as its system-definition file
    /// ships it.
    QString menuCode(const QString &caption)
    {
        return fileValue(QStringLiteral("SELECT MENU_SIRA FROM YMENUSYS WHERE MENU_ADI = :VALUE"), caption);
    }

    /// Brings the file's menu row of `code` into the firm, as the upgrade
    /// does, and grants the session's user its right.
    void allowMenuEntry(const QString &code)
    {
        const QString right = fileValue(QStringLiteral("SELECT MENU_DEFINE FROM YMENUSYS WHERE MENU_SIRA = :VALUE"), code);
        db().exec(QStringLiteral("DELETE FROM YMENUSYS WHERE MENU_SIRA = :MENU_SIRA"),
                  {{QStringLiteral("MENU_SIRA"), code}});
        db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, MENU_SIRA, MENU_DEFINE) "
                                 "SELECT COALESCE(MAX(ID), 0) + 1, :MENU_SIRA, :MENU_DEFINE FROM YMENUSYS"),
                  {{QStringLiteral("MENU_SIRA"), code}, {QStringLiteral("MENU_DEFINE"), right}});
        db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES (:KNO, :MODUL, 'E')"),
                  {{QStringLiteral("KNO"), session().KullaniciKodu}, {QStringLiteral("MODUL"), right}});
    }

private:
    QString fileValue(const QString &sql, const QString &value)
    {
        platform::Database file;
        platform::ConnectionSettings settings;
        settings.database = vexa::testing::FirmDatabase::systemDefinitionFile();
        settings.readOnly = true;
        file.open(settings);
        return file.scalar(sql, {{QStringLiteral("VALUE"), value}}).toString();
    }
};

// The sample module is one directory, one system-definition file and one
// module class: its table stands in every firm, and its menu entry opens its
// card on the screen it ships.
TEST_P(SampleModuleTest, ItsMenuRowOpensItsFormOnItsOwnTable)
{
    sample::SampleModule module;
    module.registerInto(session().registry());
    db().exec(QStringLiteral("INSERT INTO ORNEK (KODU, ADI, TUTAR) VALUES ('S1', 'Birinci', 12.5)"));

    const QString code = menuCode(QStringLiteral("Örnek Kartlar"));
    ASSERT_EQ(code, QLatin1String(sample::SampleModule::MenuCode));
    allowMenuEntry(code);
    shell::Tfmenu window(session());
    window.u4fprg(code);

    const QList<QMdiSubWindow *> opened = window.mdiArea()->subWindowList();
    ASSERT_EQ(opened.size(), 1);
    QWidget *form = opened.first()->widget();
    EXPECT_EQ(form->objectName(), QLatin1String(sample::SampleModule::FormName));
    auto *name = form->findChild<QLineEdit *>(QStringLiteral("fornek_N_0004_ADI"));
    ASSERT_TRUE(name) << "the screen design's item for ADI";
    EXPECT_EQ(name->text(), QStringLiteral("Birinci"));
}

TEST_P(SampleModuleTest, ACodeWithoutAnOpenerYetSaysSo)
{
    allowMenuEntry(QLatin1String(sample::SampleModule::MenuCode));
    shell::Tfmenu window(session());
    window.u4fprg(QLatin1String(sample::SampleModule::MenuCode));
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bu bölüm henüz kullanılamıyor"));
}

VEXA_INSTANTIATE_BACKENDS(SampleModuleTest);

} // namespace
