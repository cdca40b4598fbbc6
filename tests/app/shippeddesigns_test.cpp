#include "app/programmodules.h"
#include "core/dictionary/designfilter.h"
#include "core/registry/registry.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "framework/lists/designseed.h"
#include "framework/lists/listdesign.h"
#include "framework/lists/listlayout.h"
#include "framework/lists/listquery.h"
#include "framework/lists/suppliedlistcolumns.h"
#include "framework/screens/conditionpage.h"
#include "framework/screens/querydesign.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/datacontrol.h"
#include "framework/widgets/editorfactory.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "schema/systemdefinition.h"
#include "tests/core/sessiontest.h"

#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vexa;
using framework::HistoryColumns;
using framework::ListGrid;
using vexa::testing::FirmDatabase;

namespace {

/// Every screen, list design and query that the compiled system-definition
/// file ships, opened as the program opens it, on a firm made complete from
/// that file (its shipped designs come with the dictionary copy): each
/// screen built on a dataset of its table, each list design seeded into the
/// firm, made its default and read by both grids, each query's conditions
/// page built and set to its defaults. Every field, lookup and column
/// must resolve against the firm's dictionary, on both servers.
class ShippedDesigns : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The modules register what their forms' statements give their lists.
        m_modules = std::make_unique<app::ProgramModules>(session().registry());
        m_file = std::make_unique<schema::SystemDefinition>(FirmDatabase::systemDefinitionFile());
        platform::Query views(m_file->db(), QStringLiteral("SELECT VIEWADI FROM YVIEW"));
        views.exec();
        while (views.next())
            m_views.insert(views.text(QStringLiteral("VIEWADI")).trimmed().toUpper());
    }

    /// The rows of a statement on the file, each as its fields' texts.
    QList<QStringList> shipped(const QString &sql, const platform::SqlParams &params = {})
    {
        QList<QStringList> rows;
        platform::Query q(m_file->db(), sql);
        q.exec(params);
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.value(i).toString().trimmed();
            rows << fields;
        }
        return rows;
    }

    /// The columns a lookup may name in `table`: a dictionary table's, or a
    /// view's of the file that the firm has; none for anything else.
    QSet<QString> lookupColumns(const QString &table)
    {
        QSet<QString> columns;
        const core::TableDictionary dictionary = core::TableDictionary::read(db(), table);
        if (dictionary.isKnown()) {
            for (const core::TableDictionary::Column &c : dictionary.columns())
                columns.insert(c.name.toUpper());
        } else if (m_views.contains(table.toUpper()) && db().dialect().tableExists(db(), table)) {
            for (const QString &c : db().dialect().columns(db(), table))
                columns.insert(c);
        }
        return columns;
    }

    /// A lookup's statement on `table` under a design's filter runs as the
    /// lookups run it: the filter is one that designFilter accepts, with
    /// its placeholders taken from `record`.
    void expectFilteredLookupRuns(const QString &column, const QString &table, const core::DesignFilter &filter,
                                  const QString &order, const platform::Dataset *record)
    {
        platform::SqlCondition condition;
        try {
            condition = core::designFilter(db(), filter, record);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "its filter is refused: " << e.what();
            return;
        }
        platform::QueryDataset lookup(db());
        lookup.setSql(QStringLiteral("SELECT %1 FROM %2%3%4")
                          .arg(platform::SqlDialect::checkedIdentifier(column.toUpper()), platform::SqlDialect::checkedIdentifier(table.toUpper()),
                               condition.where(), order.isEmpty() ? QString() : QLatin1String(" ORDER BY ") + order),
                      condition.params());
        try {
            framework::openListQuery(lookup);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "its statement does not run: " << e.what();
        }
    }

    /// The key, order and filter of a lookup control name its table's
    /// columns, and its statement runs with the placeholders of its filter
    /// taken from the screen's `record` (none for a control outside one).
    void expectLookupResolves(const QWidget &control, const platform::Dataset *record)
    {
        const QString table = control.property(framework::LookupTableProperty).toString().trimmed();
        if (table.isEmpty() || table.compare(QLatin1String("XCOLOR"), Qt::CaseInsensitive) == 0)
            return;
        SCOPED_TRACE(QStringLiteral("lookup %1 of %2").arg(table, control.objectName()).toStdString());
        const QSet<QString> columns = lookupColumns(table);
        if (columns.isEmpty()) {
            ADD_FAILURE() << "no table of the dictionary nor view of the firm";
            return;
        }
        const QString key = control.property(framework::LookupKeyProperty).toString().trimmed();
        const QString order = control.property(framework::LookupOrderProperty).toString().trimmed();
        const QString filter = control.property(framework::LookupFilterProperty).toString().trimmed();
        if (!columns.contains(key.toUpper())) {
            ADD_FAILURE() << "key " << key.toStdString() << " is none of its columns";
            return;
        }
        // An order may give each column its direction ("ADI DESC, KODU").
        for (const QString &part : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString column = part.trimmed().section(QLatin1Char(' '), 0, 0);
            EXPECT_TRUE(columns.contains(column.toUpper())) << "order " << order.toStdString();
        }
        expectFilteredLookupRuns(key, table, {control.objectName(), table, filter}, order, record);
    }

    /// Opens one list as its form would and checks that each column is a
    /// field of the result.
    void expectListOpens(const QString &code, ListGrid grid)
    {
        SCOPED_TRACE(QString(code + (grid == ListGrid::Plain ? QStringLiteral(" (data grid)") : QStringLiteral(" (grid view)")))
                         .toStdString());
        const QStringList supplied = session().registry().part<framework::SuppliedListColumns>().of(code);
        framework::ListLayout layout;
        try {
            layout = framework::readListLayout(db(), code, grid, HistoryColumns::Lead, supplied);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            return;
        }
        // A list named after no table (L_KART_MAILMERGE) is read by its own
        // form's statement; its design may name any field.
        if (!core::TableDictionary::read(db(), layout.table).isKnown())
            return;
        // A list whose statement gives columns beside its table's is opened
        // by its form (the form's own tests); its history shows the table's.
        if (!supplied.isEmpty() && !code.endsWith(QLatin1String("_LOG")))
            return;
        platform::QueryDataset list(db());
        list.setSql(QStringLiteral("SELECT %1 FROM %2")
                        .arg(layout.columnList.isEmpty() ? QStringLiteral("*") : layout.columnList,
                             platform::SqlDialect::checkedIdentifier(layout.table)));
        try {
            framework::openListQuery(list);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the list does not open: " << e.what();
            return;
        }
        for (const framework::ListColumn &c : layout.columns)
            EXPECT_NE(list.findField(c.field), nullptr) << "column " << c.field.toStdString();
    }

private:
    std::unique_ptr<app::ProgramModules> m_modules;
    std::unique_ptr<schema::SystemDefinition> m_file;
    QSet<QString> m_views;
};

TEST_P(ShippedDesigns, EveryScreenBuildsWithEachFieldAndLookupInTheDictionary)
{
    for (const QStringList &screen : shipped(QStringLiteral("SELECT XOBJ, XTABLE FROM YITML WHERE XITM = '0000' ORDER BY XOBJ"))) {
        const QString objkod = screen.at(0);
        const QString table = screen.at(1);
        SCOPED_TRACE(QStringLiteral("screen %1 of %2").arg(objkod, table).toStdString());
        const core::TableDictionary dictionary = core::TableDictionary::read(db(), table);
        if (!dictionary.isKnown()) {
            ADD_FAILURE() << "its table is no table of the dictionary";
            continue;
        }
        platform::QueryDataset data(db());
        core::AlanlariOlustur(session(), table, data);
        data.setSql(QLatin1String("SELECT * FROM ") + dictionary.sqlTable());
        data.open();

        QWidget owner;
        owner.setObjectName(QLatin1String("f") + objkod);
        auto *panel = new QWidget(&owner);
        panel->setObjectName(QStringLiteral("pnl"));
        try {
            framework::EkranItemleriOlustur(session(), owner, objkod, &data, *panel, framework::FormRow::Apply,
                                            framework::ScreenSource::Firm);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the screen does not build: " << e.what();
            continue;
        }

        QList<QWidget *> built;
        for (QObject *child : panel->children())
            if (framework::controlMark(child) & framework::MarkDesigned)
                built << static_cast<QWidget *>(child);
        const QList<QStringList> items =
            shipped(QStringLiteral("SELECT XITM FROM YITML WHERE XOBJ = :XOBJ AND XITM <> '0000'"), {{QStringLiteral("XOBJ"), objkod}});
        EXPECT_EQ(built.size(), items.size()) << "each item of the file makes its control";
        for (QWidget *control : std::as_const(built)) {
            if (framework::DataControl *bound = framework::EditorFactory::dataControl(control)) {
                const QString field = bound->link().fieldName();
                EXPECT_NE(dictionary.column(field), nullptr) << control->objectName().toStdString() << " shows " << field.toStdString();
                EXPECT_NE(bound->link().field(), nullptr) << control->objectName().toStdString() << " shows " << field.toStdString();
            }
            expectLookupResolves(*control, &data);
        }
    }
}

TEST_P(ShippedDesigns, EveryDictionaryConditionIsAFilterOfTheTableItNames)
{
    // The filter offers a column with a condition as a lookup of the table
    // it names, under that condition.
    const QList<QStringList> conditions = shipped(QStringLiteral("SELECT DOSYA, SADI, PDOSYA, PSAHA, DSART FROM YSAHA "
                                                                 "WHERE COALESCE(DSART, '') <> '' ORDER BY DOSYA, SADI"));
    EXPECT_FALSE(conditions.isEmpty());
    for (const QStringList &row : conditions) {
        const QString column = row.at(0) + QLatin1Char('.') + row.at(1);
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(column, row.at(4)).toStdString());
        expectFilteredLookupRuns(row.at(3), row.at(2), {column, row.at(2), row.at(4)}, row.at(3), nullptr);
    }
}

TEST_P(ShippedDesigns, EveryListDesignOpensWithEachColumnInTheDictionary)
{
    // The firm edits and chooses among its own copies of the shipped lists.
    framework::RaporSatirAktar(session(), platform::SqlCondition::equals(QStringLiteral("SECDIZ"), QStringLiteral("L")));
    const QString choose = QStringLiteral("UPDATE YRAPHAR SET DEFRAP = CASE WHEN RAPNO = :RAPNO THEN 'E' ELSE 'H' END "
                                          "WHERE RKODU = :RKODU AND SECDIZ = 'L' AND SECTIP = 'M'");
    for (const QStringList &design : shipped(QStringLiteral("SELECT RKODU, RAPNO FROM YRAPHARM WHERE SECDIZ = 'L' "
                                                            "AND SECTIP = 'M' ORDER BY RKODU, RAPNO"))) {
        const QString code = design.at(0);
        const QString number = design.at(1);
        if (!code.startsWith(QLatin1String("L_")))
            continue;
        SCOPED_TRACE(QStringLiteral("design %1 %2").arg(code, number).toStdString());
        db().exec(choose, {{QStringLiteral("RAPNO"), number}, {QStringLiteral("RKODU"), code}});
        const framework::ListDesign firmDesign = framework::ListDesign::read(db(), code);
        ASSERT_EQ(firmDesign.number, number);
        EXPECT_EQ(firmDesign.rows.size(),
                  shipped(QStringLiteral("SELECT RAPHARNO FROM YRAPHARM WHERE SECDIZ = 'L' AND RKODU = :RKODU AND RAPNO = :RAPNO"),
                          {{QStringLiteral("RKODU"), code}, {QStringLiteral("RAPNO"), number}})
                      .size())
            << "the firm's copy holds the design's rows";

        expectListOpens(code, ListGrid::View);
        expectListOpens(code, ListGrid::Plain);
        if (core::TableDictionary::read(db(), code.mid(2) + QLatin1String("_LOG")).isKnown())
            expectListOpens(code + QLatin1String("_LOG"), ListGrid::Plain);
    }
}

TEST_P(ShippedDesigns, EveryQueryBuildsItsConditionsPageWithEachLookupInTheDictionary)
{
    const QList<QStringList> queries = shipped(QStringLiteral("SELECT SORGU FROM YSORGU WHERE SIRA = 0 ORDER BY SORGU"));
    EXPECT_FALSE(queries.isEmpty());
    for (const QStringList &query : queries) {
        const QString name = query.at(0);
        SCOPED_TRACE(QStringLiteral("query %1").arg(name).toStdString());
        QWidget page;
        std::unique_ptr<framework::ConditionPage> conditions;
        framework::QueryDesign design;
        try {
            design = framework::QueryDesign::read(db(), name);
            conditions = std::make_unique<framework::ConditionPage>(session(), design, page);
            conditions->reset();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the conditions page does not build: " << e.what();
            continue;
        }
        EXPECT_EQ(design.lines.size(),
                  shipped(QStringLiteral("SELECT SIRA FROM YSORGU WHERE SORGU = :SORGU AND SIRA > 0"), {{QStringLiteral("SORGU"), name}})
                      .size())
            << "the firm's copy holds the query's lines";
        for (const framework::ConditionLine &line : std::as_const(design.lines)) {
            for (const QString &edit : line.names) {
                const QWidget *control = page.findChild<QWidget *>(edit);
                if (!control) {
                    ADD_FAILURE() << "no control " << edit.toStdString();
                    continue;
                }
                expectLookupResolves(*control, nullptr);
            }
            if (line.kind == framework::ConditionKind::Free) {
                const auto &columns = conditions->control<QComboBox>(line.names.first());
                EXPECT_GT(columns.count(), 0) << "free condition on " << line.table.toStdString();
                if (!line.defaultValue.isEmpty()) {
                    EXPECT_EQ(columns.currentText(), line.defaultValue) << "free condition on " << line.table.toStdString();
                }
            }
        }
    }
}

VEXA_INSTANTIATE_BACKENDS(ShippedDesigns);

} // namespace
