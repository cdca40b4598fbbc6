#include "platform/data/datasetmodel.h"
#include "platform/data/memorydataset.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexa::platform;

namespace {

QStringList g_modelWarnings;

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

        g_modelWarnings.clear();
        m_previousHandler = qInstallMessageHandler(collectWarnings);
        model = std::make_unique<DatasetModel>(ds);
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    void TearDown() override
    {
        tester.reset();
        model.reset();
        qInstallMessageHandler(m_previousHandler);
        EXPECT_EQ(g_modelWarnings, QStringList());
    }

    void add(int id, const QString &adi, double tutar)
    {
        ds.append();
        ds.field(0).setValue(id);
        ds.field(1).setValue(adi);
        ds.field(2).setValue(tutar);
        ds.field(3).setValue(id % 2 == 1);
        ds.post();
    }

    QString text(int row, int column) { return model->index(row, column).data().toString(); }
    QStringList names()
    {
        QStringList result;
        for (int r = 0; r < model->rowCount(); ++r)
            result << text(r, 0);
        return result;
    }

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
    EXPECT_EQ(model->fieldOfColumn(2), &ds.field(3));
    EXPECT_EQ(model->columnOfField(ds.field(0)), -1);

    const QModelIndex tutar = model->index(1, 1);
    EXPECT_EQ(tutar.data(Qt::DisplayRole).toString(), QStringLiteral("2.000,50"));
    EXPECT_EQ(tutar.data(Qt::EditRole), QVariant(2000.5));
    EXPECT_EQ(tutar.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model->index(0, 2).data(Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model->index(1, 2).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(model->index(1, 2).data(Qt::DisplayRole).toString(), QString());
    EXPECT_FALSE(model->index(0, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model->flags(tutar).testFlag(Qt::ItemIsEditable));
}

TEST_F(DatasetModelTest, FollowsInsertsPostsCancelsAndDeletes)
{
    ds.setRecNo(2);
    ds.insert();
    EXPECT_EQ(model->rowCount(), 4);
    ds.field(1).setValue(QStringLiteral("Yeni"));
    EXPECT_EQ(text(1, 0), QStringLiteral("Yeni")); // the edit buffer shows while editing
    ds.post();
    EXPECT_EQ(names(), (QStringList{"Kart 1", "Yeni", "Kart 2", "Kart 3"}));

    ds.append();
    EXPECT_EQ(model->rowCount(), 5);
    ds.cancel();
    EXPECT_EQ(model->rowCount(), 4);

    ds.setRecNo(3);
    ds.edit();
    ds.field(2).setValue(7);
    EXPECT_EQ(text(2, 1), QStringLiteral("7,00"));
    ds.cancel();
    EXPECT_EQ(text(2, 1), QStringLiteral("2.000,50"));

    ds.deleteRecord();
    EXPECT_EQ(names(), (QStringList{"Kart 1", "Yeni", "Kart 3"}));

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

    ds.setRecNo(3);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.takeFirst().at(0).toInt(), 2);
    EXPECT_EQ(model->currentRow(), 2);

    ds.edit();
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
    ds.disableControls();
    for (int i = 4; i <= 50; ++i)
        add(i, QStringLiteral("Kart %1").arg(i), i);
    ds.enableControls();
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 50);

    ds.field(0).setVisible(true);
    EXPECT_EQ(model->columnCount(), 4);
    EXPECT_EQ(text(49, 0), QStringLiteral("50"));
}

} // namespace
