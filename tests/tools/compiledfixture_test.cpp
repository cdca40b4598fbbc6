#include "tests/support/testpaths.h"
#include "tests/tools/sysdeftest.h"

#include <QSet>

using vexa::platform::Database;
using vexa::platform::Query;

namespace {

const QString GoldenFile = vexa::testing::testPath("testSourceDir", u"golden/samplemodule-sysdef.txt");

/// Every table of a compiled file in name order: its CREATE statement, then
/// its rows in key order, one a line, each value as SQLite quotes it (so that
/// types and NULL show) with backslashes, line feeds and carriage returns
/// escaped, then an empty line. The stamp columns stay out: the version has
/// a test of its own and changes with every release.
QStringList dumpOf(const QString &path)
{
    Database db;
    vexa::platform::ConnectionSettings settings;
    settings.database = path;
    settings.readOnly = true;
    db.open(settings);
    QStringList out;
    Query tables(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    tables.exec();
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        out << tables.value(1).toString();
        QStringList values;
        // A literal from the file's own catalogue: the database layer refuses
        // a bound argument to a pragma function.
        Query columns(db, QStringLiteral("SELECT name, pk FROM pragma_table_info('%1') ORDER BY cid").arg(table));
        columns.exec();
        QMap<int, QString> keyColumns;
        while (columns.next()) {
            const QString column = columns.value(0).toString();
            if (column == QLatin1String("VERSNO") || column == QLatin1String("URUNKODU"))
                continue;
            values << QStringLiteral("replace(replace(replace(quote(\"%1\"),'\\','\\\\'),char(10),'\\n'),char(13),'\\r')")
                          .arg(column);
            if (const int pk = columns.value(1).toInt(); pk > 0)
                keyColumns.insert(pk, QLatin1Char('"') + column + QLatin1Char('"'));
        }
        Query rows(db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                           .arg(values.join(QLatin1String(" || '|' || ")), table, keyColumns.values().join(QLatin1Char(','))));
        rows.exec();
        while (rows.next())
            out << rows.value(0).toString();
        out << QString();
    }
    return out;
}

/// The lines of `a` that `b` lacks, a line each, so that a failure prints them.
std::string minus(const QStringList &a, const QStringList &b)
{
    const QSet<QString> other(b.begin(), b.end());
    QStringList only;
    for (const QString &line : a)
        if (!other.contains(line))
            only << line;
    return only.join(QLatin1Char('\n')).toStdString();
}

class CompiledFixtureTest : public vexa::testing::SysdefTest
{
};

// The golden file is the sample module's source compiled after the dictionary:
// each kind of block (tables with keys and history, screens, list designs,
// menu rows) as the compiler writes it, so that a change to the compiler
// that changes a row shows here. When the change is meant, the test leaves
// the new dump beside the test program to replace the golden file. What the
// shipped sources hold is checked by what it means (the shipped designs,
// menu codes and references), not by a dump.
TEST_F(CompiledFixtureTest, TheSampleModuleCompilesToTheRowsOfTheGoldenDump)
{
    QFile fixture(vexa::testing::SampleModuleFile);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << qPrintable(vexa::testing::SampleModuleFile);
    const QByteArray text = fixture.readAll();
    ASSERT_EQ(compile({{"samplemodule.sysdef", text.constData()}}), QString());
    const QStringList actual = dumpOf(output());

    QFile golden(GoldenFile);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(GoldenFile);
    QStringList expected = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'));
    expected.removeLast();

    if (actual != expected) {
        const QString written = vexa::testing::testPath("outputDir", u"samplemodule-sysdef.txt");
        QFile out(written);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text))
            out.write((actual.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        ADD_FAILURE() << "the compiled rows differ from " << qPrintable(GoldenFile) << "; the new dump is "
                      << qPrintable(written);
    }
    EXPECT_EQ(minus(expected, actual), "") << "lines lost";
    EXPECT_EQ(minus(actual, expected), "") << "lines added";
}

} // namespace
