/*
 * Tests the table model that shows a dataset's visible fields as columns and its records as rows.
 * The fixture fills a small in-memory dataset, builds the model over it and lets Qt's model tester
 * watch each change, collecting its warnings through a message handler. The tests then change the
 * dataset and compare what the model reports: row counts, cell data by role, signals and the
 * current row. A separate test without the fixture compares displayed cells with the display
 * formatter's text.
 */
#include "platform/data/datasetmodel.h"
#include "platform/data/displayformatter.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexa::platform;

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry the fixture
// with it.
QStringList g_modelWarnings;

// Keeps warnings and anything more severe and drops debug and info messages. Nothing is passed on
// to the previous handler, so while a test runs these messages appear only in the final
// comparison.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_modelWarnings << message;
}

/// A dataset with a hidden key, three visible columns and three rows, and a
/// model over it watched by Qt's model tester (whose complaints fail the test).
class DatasetModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Field &id = ds.addField(QStringLiteral("ID"), FieldType::Integer);
        id.setVisible(false);
        id.setKey(true);
        ds.addField(QStringLiteral("ADI"), FieldType::Text, 30).setLabel(QStringLiteral("Adı"));
        ds.addField(QStringLiteral("TUTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
        ds.addField(QStringLiteral("AKTIF"), FieldType::Boolean).setLabel(QStringLiteral("Aktif"));
        ds.open();
        for (int i = 1; i <= 3; ++i)
            add(i, QStringLiteral("Kart %1").arg(i), 1000.0 * i + 0.5);
        ds.first();

        // The list outlives each test, so it is emptied here. The handler goes in before the model
        // and the tester are built, so that complaints raised during their construction are caught
        // too.
        g_modelWarnings.clear();
        m_previousHandler = qInstallMessageHandler(collectWarnings);
        model = std::make_unique<DatasetModel>(ds);
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    // Takes things down in reverse order: the tester before the model it watches, then the
    // handler, which stays in place until both are gone so that late warnings still count. Only
    // then is the list compared with an empty one.
    void TearDown() override
    {
        tester.reset();
        model.reset();
        qInstallMessageHandler(m_previousHandler);
        EXPECT_EQ(g_modelWarnings, QStringList());
    }

    // Appends and posts one record. AKTIF is true for odd ids, so rows 0 and 2 are checked and row
    // 1 is not.
    void add(int id, const QString &adi, double tutar)
    {
        ds.append();
        ds.field(0).setValue(id);
        ds.field(1).setValue(adi);
        ds.field(2).setValue(tutar);
        ds.field(3).setValue(id % 2 == 1);
        ds.post();
    }

    // The column counts visible fields only: while ID is hidden, column 0 is ADI, which is field
    // 1.
    QString text(int row, int column) { return model->index(row, column).data().toString(); }
    QStringList names()
    {
        QStringList result;
        for (int r = 0; r < model->rowCount(); ++r)
            result << text(r, 0);
        return result;
    }

    // Declared before the model and the tester, so it is destroyed after them.
    MemoryDataset ds;
    std::unique_ptr<DatasetModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(DatasetModelTest, ColumnsAreTheVisibleFieldsAndDataAnswersByRole)
{
    ASSERT_EQ(model->columnCount(), 3);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Adı"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("TUTAR"));
    // The hidden ID takes no column, which shifts field 3 to column 2 and makes the lookup for
    // field 0 answer -1.
    EXPECT_EQ(model->fieldOfColumn(2), &ds.field(3));
    EXPECT_EQ(model->columnOfField(ds.field(0)), -1);

    // Row 1 is the record with id 2, so its amount is 1000.0 * 2 + 0.5 = 2000.5. The display role
    // gives it as formatted text and the edit role as the plain number.
    const QModelIndex tutar = model->index(1, 1);
    EXPECT_EQ(tutar.data(Qt::DisplayRole).toString(), QStringLiteral("2.000,50"));
    EXPECT_EQ(tutar.data(Qt::EditRole), QVariant(2000.5));
    EXPECT_EQ(tutar.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // A boolean cell answers through the check state and has empty display text, while a text cell
    // has no check state at all.
    EXPECT_EQ(model->index(0, 2).data(Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model->index(1, 2).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(model->index(1, 2).data(Qt::DisplayRole).toString(), QString());
    EXPECT_FALSE(model->index(0, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model->flags(tutar).testFlag(Qt::ItemIsEditable));
}

TEST_F(DatasetModelTest, FollowsInsertsPostsCancelsAndDeletes)
{
    // insert() puts the new record before the current one, so at record 2 it becomes row 1 and
    // pushes "Kart 2" down to row 2.
    ds.setRecNo(2);
    ds.insert();
    EXPECT_EQ(model->rowCount(), 4);
    ds.field(1).setValue(QStringLiteral("Yeni"));
    EXPECT_EQ(text(1, 0), QStringLiteral("Yeni")); // the edit buffer shows while editing
    ds.post();
    EXPECT_EQ(names(), (QStringList{"Kart 1", "Yeni", "Kart 2", "Kart 3"}));

    // The row of an appended record exists from append() on, so cancel() has to take it out again.
    ds.append();
    EXPECT_EQ(model->rowCount(), 5);
    ds.cancel();
    EXPECT_EQ(model->rowCount(), 4);

    // Record 3 is now "Kart 2", since "Yeni" took number 2. Its amount shows 7,00 from the edit
    // buffer and returns to 2.000,50 once the edit is cancelled.
    ds.setRecNo(3);
    ds.edit();
    ds.field(2).setValue(7);
    EXPECT_EQ(text(2, 1), QStringLiteral("7,00"));
    ds.cancel();
    EXPECT_EQ(text(2, 1), QStringLiteral("2.000,50"));

    ds.deleteRecord();
    EXPECT_EQ(names(), (QStringList{"Kart 1", "Yeni", "Kart 3"}));

    // Closing a memory dataset discards its records but keeps its fields, so after reopening the
    // model has no rows and still three columns.
    ds.close();
    EXPECT_EQ(model->rowCount(), 0);
    ds.open();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 3);
}

TEST_F(DatasetModelTest, SignalsCellChangesAndFollowsTheCursorBothWays)
{
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy current(model.get(), &DatasetModel::currentRowChanged);

    // Records count from 1 and rows from 0, so record 3 is announced as row 2.
    ds.setRecNo(3);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.takeFirst().at(0).toInt(), 2);
    EXPECT_EQ(model->currentRow(), 2);

    ds.edit();
    // Field 1 is column 0, and both corners of the changed range are that one cell: an assignment
    // repaints neither the row nor the table.
    ds.field(1).setValue(QStringLiteral("Değişti"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model->index(2, 0));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model->index(2, 0));
    ds.field(0).setValue(9); // hidden: no cell to repaint
    EXPECT_EQ(changed.count(), 1);

    model->setCurrentRow(0); // posts the edit, then moves
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(text(2, 0), QStringLiteral("Değişti"));
    EXPECT_EQ(current.last().at(0).toInt(), 0);
    EXPECT_EQ(DatasetModel::rowOfRecord(ds.recNo()), model->currentRow());
}

TEST_F(DatasetModelTest, ResetsOnceAfterABatchAndWhenTheLayoutChanges)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    // The 47 records added while controls are disabled must reach the model as one reset when they
    // are enabled again, not as single row insertions.
    ds.disableControls();
    for (int i = 4; i <= 50; ++i)
        add(i, QStringLiteral("Kart %1").arg(i), i);
    ds.enableControls();
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 50);

    // Showing ID adds a column in front, so column 0 now reads the ids and row 49 shows 50.
    ds.field(0).setVisible(true);
    EXPECT_EQ(model->columnCount(), 4);
    EXPECT_EQ(text(49, 0), QStringLiteral("50"));
}

TEST(DatasetModelCells, ShowWhatTheDisplayFormatterWritesForTheirValues)
{
    // The grid reads plain cells straight from the rows; every kind of
    // value, stored and in the edit buffer, shows as the formatter writes it.
    MemoryDataset ds;
    ds.addField(QStringLiteral("ADI"), FieldType::Text, 20);
    ds.addField(QStringLiteral("TUTAR"), FieldType::Float);
    ds.addField(QStringLiteral("FIYAT"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
    ds.addField(QStringLiteral("FISNO"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
    ds.addField(QStringLiteral("ADET"), FieldType::Integer);
    ds.addField(QStringLiteral("TARIH"), FieldType::DateTime);
    ds.addField(QStringLiteral("GUN"), FieldType::DateTime).setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ds.addField(QStringLiteral("AKTIF"), FieldType::Boolean);
    ds.open();
    // Values at the edges of formatting: empty and null text, negative zero, sums and halves that
    // binary fractions cannot hold exactly, very large and very small numbers, and dates before
    // 1970, on a leap day and at both ends of the four-digit years. Each kind of value is also
    // null in some row.
    const struct
    {
        QVariant text, number, integer, dateTime;
    } rows[] = {
        {QStringLiteral("Şeker"), 1234.5, qlonglong(0), civilDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 450))},
        {QStringLiteral(""), -0.0, qlonglong(-42), civilDateTime(QDate(1970, 1, 1))},
        {QVariant(), 0.1 + 0.2, qlonglong(-2147483648LL), civilDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999))},
        {QStringLiteral("a"), -98765.4321, QVariant(), civilDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 1))},
        {QStringLiteral("b"), 1e16, qlonglong(7), civilDateTime(QDate(2000, 2, 29), QTime(0, 0, 1))},
        {QStringLiteral("c"), QVariant(), qlonglong(8), civilDateTime(QDate(1, 1, 1), QTime(12, 0))},
        {QStringLiteral("d"), 2.675, qlonglong(9), civilDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))},
        {QStringLiteral("e"), 1.5e-7, qlonglong(10), civilDateTime(QDate(2100, 3, 1))},
        {QStringLiteral("f"), 5.0, qlonglong(11), QVariant()},
    };
    for (const auto &row : rows) {
        ds.append();
        ds.field(0).setValue(row.text);
        // The same number goes into a field without a display format and into two with one, so
        // both ways of writing it are compared.
        for (int f : {1, 2, 3})
            ds.field(f).setValue(row.number);
        ds.field(4).setValue(row.integer);
        for (int f : {5, 6})
            ds.field(f).setValue(row.dateTime);
        // The boolean follows the integer, true when it is even, and is null where the integer is
        // null.
        ds.field(7).setValue(row.integer.isNull() ? QVariant() : QVariant(row.integer.toLongLong() % 2 == 0));
        ds.post();
    }
    const DatasetModel model(ds);
    // Compares each cell with the formatter's text for the same field and value. The cell must
    // also be a non-null string, even where the value is null. valueAt() counts records from 1,
    // hence r + 1.
    const auto expectCellsAsFormatted = [&](const char *when) {
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int c = 0; c < model.columnCount(); ++c) {
                const Field &field = *model.fieldOfColumn(c);
                const QVariant shown = model.index(r, c).data(Qt::DisplayRole);
                EXPECT_EQ(shown.metaType(), QMetaType::fromType<QString>()) << when;
                // Delegates show no text for a null variant.
                EXPECT_FALSE(shown.isNull()) << when;
                EXPECT_EQ(shown.toString(), DisplayFormatter::displayText(field, ds.valueAt(r + 1, field.index())))
                    << when << ": row " << r << ", " << field.name().toStdString();
            }
        }
    };
    expectCellsAsFormatted("stored");
    // With record 3 in edit and holding a new number and a new date, the same comparison covers
    // one row being edited among stored ones.
    ds.setRecNo(3);
    ds.edit();
    ds.field(1).setValue(-1.25);
    ds.field(5).setValue(civilDateTime(QDate(1600, 2, 29), QTime(6, 30)));
    expectCellsAsFormatted("in the edit buffer");
    ds.cancel();
    // After the cancel, fixed texts are checked as well, so the test does not rest on the
    // formatter alone. Milliseconds are cut and not rounded: 23:59:59.999 on 31.12.1969 stays on
    // that day.
    EXPECT_EQ(model.index(3, 0).data().toString(), QStringLiteral("a"));
    EXPECT_EQ(model.index(0, 5).data().toString(), QStringLiteral("05.03.2026 14:07:09"));
    EXPECT_EQ(model.index(2, 5).data().toString(), QStringLiteral("31.12.1969 23:59:59"));
}

} // namespace
