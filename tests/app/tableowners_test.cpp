// Who owns each table of the firms' dictionary, read from the sources the
// build compiles into the system-definition file: the subsystem whose file
// defines it. The core and the framework name no subsystem's table in their
// code, and a table is defined whole in its owner's files; a table that a
// subsystem without a folder yet has in another's file is listed below.

#include "tests/app/cppsource.h"
#include "tests/support/testpaths.h"
#include "tools/sysdef/sourceparser.h"
#include "tools/sysdef/sysdefmodel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString SourceRoot = vexa::testing::testPath("sourceRoot");

/// A table held in the file of a subsystem that is not its owner, for a
/// subsystem that has no folder yet; it moves there, whole, with that
/// subsystem's first file.
struct HeldTable
{
    const char *table;
    const char *file;
    const char *owner;
};

const HeldTable Held[] = {
    {"FIRSAT", "documents/documents.sysdef", "crm"},
    {"FIRSATH", "documents/documents.sysdef", "crm"},
    {"GORUSMELER", "messaging/messaging.sysdef", "crm"},
    {"SIKAYET", "accounts/cardpages.sysdef", "crm"},
    {"ARAC_OTO", "invoicing/invoicing.sysdef", "vehicles"},
};

QString relative(const QString &path)
{
    return QDir(SourceRoot).relativeFilePath(path);
}

/// The subsystem a source file belongs to: its module's folder, or for the
/// shared sources of resources/sysdef/ the layer its number names.
QString subsystemOf(const QString &file)
{
    const QString path = relative(file);
    if (!path.startsWith(QLatin1String("resources/sysdef/")))
        return path.section(QLatin1Char('/'), 0, 0);
    static const QHash<QString, QString> layers{
        {u"00"_s, u"core"_s}, {u"01"_s, u"core"_s}, {u"02"_s, u"framework"_s}, {u"03"_s, u"shell"_s}};
    return layers.value(path.section(QLatin1Char('/'), 2).left(2), u"resources"_s);
}

/// Every source the build compiles into the program's system-definition
/// file, in its order, read as the compiler reads them.
const vexa::tools::SysdefModel &programModel()
{
    static const vexa::tools::SysdefModel model = [] {
        QStringList files;
        const QDir shared(SourceRoot + QLatin1String("/resources/sysdef"));
        for (const QString &name : shared.entryList({u"*.sysdef"_s}, QDir::Files, QDir::Name))
            files << shared.filePath(name);
        files << vexa::testing::testPath("moduleSysdefFiles").split(QLatin1Char('|'), Qt::SkipEmptyParts);
        vexa::tools::SysdefModel m;
        for (const QString &path : std::as_const(files)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + path.toStdString());
            vexa::tools::SourceParser::parse(path, QString::fromUtf8(file.readAll()), m);
        }
        return m;
    }();
    return model;
}

QStringList programModules()
{
    return vexa::testing::testPath("moduleNames").split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

using vexa::testing::cppsource::Literal;

QList<Literal> stringLiterals(const QString &text)
{
    return vexa::testing::cppsource::lex(text).literals;
}

/// "file:line: TABLE" for each subsystem table that a string literal of the
/// C++ sources under `folder` names as a whole word.
QStringList tablesNamedIn(const QString &folder, const QHash<QString, QString> &subsystemTables)
{
    static const QRegularExpression word(u"[A-Za-z0-9_]+"_s);
    QStringList found;
    QDirIterator files(SourceRoot + QLatin1Char('/') + folder, {u"*.h"_s, u"*.cpp"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << files.next();
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        for (const Literal &literal : stringLiterals(QString::fromUtf8(file.readAll()))) {
            QSet<QString> named;
            for (const QRegularExpressionMatch &m : word.globalMatch(literal.text))
                if (subsystemTables.contains(m.captured()))
                    named.insert(m.captured());
            QStringList sorted(named.begin(), named.end());
            sorted.sort();
            for (const QString &table : std::as_const(sorted))
                found << QStringLiteral("%1:%2: %3").arg(relative(path)).arg(literal.line).arg(table);
        }
    }
    return found;
}

TEST(TableOwners, TheLexerFindsTheLiteralsOutsideComments)
{
    const QString source = uR"src(// "STOK" in a comment
/* "STOK" across
   lines */ const char c = '"'; int n = 1'000;
auto a = u"SELECT * FROM KART"_s; // and "KASAH" after it
auto b = QStringLiteral(R"sql(UPDATE
STOKHAR SET A = ")")sql"); auto d = "a \" STOK";
#include "core/STOK.h"
)src"_s;
    QStringList seen;
    for (const Literal &literal : stringLiterals(source))
        seen << QString::number(literal.line) + QLatin1Char(' ') + literal.text;
    EXPECT_EQ(seen, (QStringList{u"4 SELECT * FROM KART"_s, u"5 UPDATE\nSTOKHAR SET A = \")\""_s, u"6 a \\\" STOK"_s}));
}

TEST(TableOwners, CoreAndFrameworkNameNoSubsystemTable)
{
    const QStringList modules = programModules();
    ASSERT_FALSE(modules.isEmpty());
    QHash<QString, QString> subsystemTables;
    for (const vexa::tools::TableDef &table : programModel().tables)
        if (table.inDictionary && modules.contains(subsystemOf(table.where.file)))
            subsystemTables.insert(table.name, subsystemOf(table.where.file));
    ASSERT_TRUE(subsystemTables.contains(u"STOK"_s)) << "the stock module's tables are read";

    QStringList findings;
    for (const QString &folder : {u"core"_s, u"framework"_s})
        for (const QString &found : tablesNamedIn(folder, subsystemTables))
            findings << found + u" (the table of %1)"_s.arg(subsystemTables.value(found.section(": "_L1, 1)));
    EXPECT_TRUE(findings.isEmpty()) << "a routine that reads a subsystem's table lives in that subsystem:\n"
                                    << qPrintable(findings.join(QLatin1Char('\n')));
}

TEST(TableOwners, EveryTableIsDefinedWholeInItsOwnersFiles)
{
    // A table `like` another takes that one's columns with their places.
    QHash<QString, int> columnPlaces;
    for (const vexa::tools::TableDef &table : programModel().tables)
        for (const vexa::tools::ColumnDef &column : table.columns)
            ++columnPlaces[column.where.text()];
    QStringList findings;
    for (const vexa::tools::TableDef &table : programModel().tables) {
        if (!table.inDictionary)
            continue;
        const QString owner = subsystemOf(table.where.file);
        QSet<QString> others;
        for (const vexa::tools::ColumnDef &column : table.columns)
            if (subsystemOf(column.where.file) != owner && columnPlaces.value(column.where.text()) == 1)
                others.insert(relative(column.where.file));
        for (const vexa::tools::KeyDef &key : table.keys)
            if (subsystemOf(key.where.file) != owner)
                others.insert(relative(key.where.file));
        for (const QString &other : std::as_const(others))
            findings << QStringLiteral("%1 (%2) is extended in %3").arg(table.name, relative(table.where.file), other);
    }
    EXPECT_TRUE(findings.isEmpty()) << qPrintable(findings.join(QLatin1Char('\n')));

    const QStringList modules = programModules();
    for (const HeldTable &held : Held) {
        const vexa::tools::TableDef *table = programModel().dictionaryTable(QLatin1String(held.table));
        ASSERT_TRUE(table) << held.table;
        EXPECT_EQ(relative(table->where.file), QLatin1String(held.file)) << held.table;
        EXPECT_FALSE(modules.contains(QLatin1String(held.owner)))
            << held.owner << " is built now: " << held.table << " moves to its files";
    }
}

} // namespace
