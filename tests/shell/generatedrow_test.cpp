#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "sample/rows/ornektur.h"
#include "tests/support/backendtest.h"

using namespace Qt::StringLiterals;
using vexa::platform::FieldType;
using vexa::sample::OrnekturRow;

namespace {

/// A row of every member type set, and one of the key alone, whose invalid
/// date binds as NULL.
OrnekturRow fullRow()
{
    OrnekturRow row;
    row.NO = 1;
    row.ADI = u"Ğİ-1"_s;
    row.SINIF = u"AB"_s;
    row.ACIKLAMA = u"İki\nsatır"_s;
    row.TUTAR = 1234.5;
    row.TARIH = vexa::platform::civilDateTime(QDate(2024, 2, 29), QTime(13, 45, 7, 250));
    row.AKTIF = true;
    row.RESIM = QByteArray("\x00\x01\xff", 3);
    return row;
}

OrnekturRow keyOnly()
{
    OrnekturRow row;
    row.NO = 2;
    return row;
}

/// The members as text, so that a failure prints them.
QStringList members(const OrnekturRow &row)
{
    return {QString::number(row.NO), row.ADI, row.SINIF, row.ACIKLAMA, QString::number(row.TUTAR),
            row.TARIH.isValid() ? row.TARIH.toString(Qt::ISODateWithMs) : u"<invalid>"_s,
            row.AKTIF ? u"true"_s : u"false"_s, QString::fromLatin1(row.RESIM.toHex())};
}

class GeneratedRowTest : public vexa::testing::BackendTest
{
protected:
    vexa::testing::FirmDatabase::Content content() const override { return vexa::testing::FirmDatabase::Content::Schema; }

    void insert(const OrnekturRow &row)
    {
        db().exec(u"INSERT INTO ORNEKTUR ("_s + OrnekturRow::columnList() + u") VALUES (:"_s
                      + OrnekturRow::columns().join(u",:"_s) + u')',
                  row.params());
    }

    OrnekturRow load(int no)
    {
        vexa::platform::Query q(db(), u"SELECT "_s + OrnekturRow::columnList()
                                          + u" FROM ORNEKTUR WHERE NO = :NO"_s);
        q.bind(u"NO"_s, no).exec();
        EXPECT_TRUE(q.next());
        return OrnekturRow::fromQuery(q);
    }
};

// The generated row type binds every column by name and reads it back from a
// query of its column list: each member type on both servers, and a row of
// the key alone reading back as the defaults, its date stored as NULL.
TEST_P(GeneratedRowTest, EveryTypeReadsBackWhatItBound)
{
    for (const OrnekturRow &row : {fullRow(), keyOnly()}) {
        SCOPED_TRACE(row.NO);
        insert(row);
        const OrnekturRow loaded = load(row.NO);
        EXPECT_EQ(members(loaded), members(row));
        EXPECT_TRUE(loaded == row);
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ORNEKTUR WHERE TARIH IS NULL"_s).toInt(), 1);
}

VEXA_INSTANTIATE_BACKENDS(GeneratedRowTest);

// Through a dataset: the record gives the fields it has and the row keeps its
// defaults for the others; writing the row sets the writable fields only, an
// invalid date-time as NULL.
TEST(GeneratedRow, ReadsAndWritesTheFieldsADatasetHas)
{
    vexa::platform::MemoryDataset record;
    record.addField(u"NO"_s, FieldType::Integer);
    record.addField(u"ADI"_s, FieldType::Text, 20).setReadOnly(true);
    record.addField(u"TARIH"_s, FieldType::DateTime);
    record.addField(u"AKTIF"_s, FieldType::Boolean);
    record.addField(u"RESIM"_s, FieldType::Blob);
    record.open();
    record.append();

    fullRow().toRecord(record);
    const OrnekturRow read = OrnekturRow::fromRecord(record);
    OrnekturRow expected = fullRow();
    expected.ADI.clear();
    expected.SINIF.clear();
    expected.ACIKLAMA.clear();
    expected.TUTAR = 0;
    EXPECT_EQ(members(read), members(expected));

    keyOnly().toRecord(record);
    EXPECT_TRUE(record.fieldByName(u"TARIH"_s).isNull());
    EXPECT_EQ(members(OrnekturRow::fromRecord(record)), members(keyOnly()));
}

} // namespace
