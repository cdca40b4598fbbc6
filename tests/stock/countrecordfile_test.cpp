#include "stock/counts/countrecordfile.h"

#include "stock/counts/countimport.h"
#include "stock/counts/countimportmessages.h"
#include "tests/core/sessiontest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

class CountRecordFile : public vexa::testing::SessionTest
{
};

// A terminal's records go to sayimpdl.txt in the work folder, replacing an
// earlier one, and read back as a record file; a file of code page 1254
// reads as Turkish text; a missing file says so.
TEST_P(CountRecordFile, RecordFilesAreReadInTheirEncoding)
{
    QTemporaryDir work;
    session().GenelYol = work.path();
    saveTerminalRecords(session(), {u"ESKİ;;1"_s});
    const QString path = saveTerminalRecords(session(), {u"ŞEKER;S1;3"_s, u"ÇAY;;2"_s});
    EXPECT_EQ(path, QDir(work.path()).filePath(countimport::TerminalFile));
    const CountRecords read = readCountRecords(db(), recordFileLines(session(), path), u"STOKKOD:$30,SERINO:$30,MIKTAR:&"_s);
    ASSERT_EQ(read.records.size(), 2);
    EXPECT_EQ(read.records[0].STOKKOD, u"ŞEKER"_s);
    EXPECT_EQ(read.records[1].MIKTAR, 2);

    const QString legacy = QDir(work.path()).filePath(u"eski.txt"_s);
    QFile file(legacy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xDE" "EKER;;4\r\n\xC7" "AY;;1\r\n");
    file.close();
    EXPECT_EQ(recordFileLines(session(), legacy), (QStringList{u"ŞEKER;;4"_s, u"ÇAY;;1"_s}));

    EXPECT_FALSE(run([&] { recordFileLines(session(), QDir(work.path()).filePath(u"yok.txt"_s)); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{countimport::FileMissing});
}

VEXA_INSTANTIATE_BACKENDS(CountRecordFile);

} // namespace
