#pragma once

#include "core/messages/scriptedmessages.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "schema/dictionarycopy.h"
#include "schema/schemaupgrade.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "tests/support/backendtest.h"
#include "tests/support/testpaths.h"
#include "tools/sysdef/sysdefcompiler.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace vexa::testing {

/// An empty firm database and system-definition files compiled from the
/// project's dictionary source plus a source of the test's own, so that a
/// test can change a table's definition between two upgrade runs.
class SchemaTest : public BackendTest
{
protected:
    /// Compiles the dictionary source, the project's `projectSources` (file
    /// names under resources/sysdef/) and `source` into a new file.
    QString compile(const QString &source, const QStringList &projectSources = {})
    {
        tools::SysdefCompiler compiler;
        for (const QString &name : QStringList{QStringLiteral("00-dictionary.sysdef")} + projectSources)
            compiler.addFile(QDir(vexa::testing::testPath("sysdefSourceDir")).filePath(name));
        compiler.addSource(QStringLiteral("test.sysdef"), source);
        const QString path = m_files.filePath(QStringLiteral("VXSys%1.db").arg(m_serial++));
        compiler.write(path);
        return path;
    }

    /// Runs the schema phase against `file`, followed by the dictionary copy
    /// when it succeeded, as the upgrade does; keeps the run's tables to
    /// rebuild and its log.
    bool upgrade(const QString &file, const schema::SchemaUpgrade::TableChooser &chooser = {})
    {
        schema::SystemDefinition definition(file);
        log = std::make_unique<schema::UpgradeLog>();
        schema::SchemaUpgrade phase(db(), definition, *log);
        phase.setTableChooser(chooser);
        const bool done = phase.SemaGuncelle();
        rebuilt = phase.tblnames();
        if (done)
            schema::DictionaryCopy(db(), definition, *log).copyTableDictionary();
        return done;
    }

    /// Whether some log line of the last run ends with `text`.
    bool logged(const QString &text) const
    {
        for (const QString &line : log->lines())
            if (line.endsWith(QLatin1String(" : ") + text))
                return true;
        return false;
    }

    /// The rows of a query as lines of "|"-joined fields.
    std::string rows(const QString &sql)
    {
        QStringList out;
        platform::Query q(db(), sql);
        q.exec();
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << fields.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }

    std::string columnsOf(const QString &table)
    {
        return db().dialect().columns(db(), table).join(QLatin1Char(',')).toStdString();
    }

    core::ScriptedMessages messages;
    std::unique_ptr<schema::UpgradeLog> log;
    QStringList rebuilt;

private:
    QTemporaryDir m_files;
    int m_serial = 0;
};

} // namespace vexa::testing
