/*
 * Tests reading from and erasing a hand terminal without a device: TerminalDouble plays the
 * terminal and writes down the calls it gets. PdlVeriAl and PdlVeriSil are run whole, connection
 * included, while PdlKayitlariOku and terminalFileEntry are also called directly. What a run did
 * is judged by the list it filled, the order of calls and the message texts. The last test goes
 * through installedHandTerminal, which picks the driver from the session's settings.
 */
#include "stock/counts/handterminal.h"

#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "stock/counts/countimportmessages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

/// A terminal that delivers its fields in order, the directory's entry of
/// file 1 saying `records` records of `fields` fields; it stops after
/// `deliverable` fields (the header among them) when that is set, and
/// records the calls made to it.
class TerminalDouble final : public HandTerminal
{
public:
    // Builds a blank directory in which an entry takes 17 characters and file 1 starts at 17.
    // Three records of four fields put "00003" at 25 and "04" at 31. The numbers are padded to the
    // exact width they replace; a longer one would push the later characters out of place.
    TerminalDouble(int records, int fields, QStringList data) : m_data(std::move(data))
    {
        m_directory = QString(256, u' ');
        m_directory.replace(17 + 8, 5, QString::number(records).rightJustified(5, u'0'));
        m_directory.replace(17 + 14, 2, QString::number(fields).rightJustified(2, u'0'));
    }

    void PDX_Remot_Set_Comm(const QString &port, int baud, int dataBits, int stopBits, int) override
    {
        calls << u"comm %1 %2 %3 %4"_s.arg(port).arg(baud).arg(dataBits).arg(stopBits);
        // The call is noted before the failure, so a port that cannot be set still shows among the
        // calls.
        if (portFails)
            throw std::runtime_error("port");
    }
    bool PDX_Remot_Online() override
    {
        calls << u"online"_s;
        return online;
    }
    bool PDX_Get_Data(const QString &name, QString &text) override
    {
        calls << u"data "_s + name;
        // The text is filled even when the read is to fail, so the caller has to go by the
        // returned value.
        text = m_directory;
        return directoryReads;
    }
    void PDX_Upload(const QString &file) override { calls << u"upload "_s + file; }
    bool PDX_Get_Field(QString &field) override
    {
        // Fields are not noted in `calls`. On a refusal `field` keeps its old value, and since the
        // position only moves forward, one double serves one upload.
        if (m_next >= m_data.size() || (deliverable >= 0 && m_next >= deliverable))
            return false;
        field = m_data[m_next++];
        return true;
    }
    void PDX_Upload_Finish() override { calls << u"finish"_s; }
    void PDX_Upload_Deletedata(const QString &file) override { calls << u"delete "_s + file; }
    void PDX_Remot_Offline() override { calls << u"offline"_s; }

    bool portFails = false;
    bool online = true;
    bool directoryReads = true;
    int deliverable = -1;
    QStringList calls;

private:
    QString m_directory;
    QStringList m_data;
    int m_next = 0;
};

// The expected calls and messages below spell these values out, so they have to change together.
const TerminalPort Port{.port = u"/dev/ttyS0"_s, .baud = 9600, .dataBits = 8, .stopBits = 1};

// The header field is read first and not stored; each record is one line of
// its fields, trimmed and joined by ";". A terminal that stops early drops
// the record in progress, even when the field that failed was its last.
TEST(HandTerminal, RecordsAreReadAsTheDirectorySaysUntilTheTerminalStops)
{
    // One header, twelve fields for three records, and one field too many, which must not reach
    // the list. The empty field has to survive as "A2;;4.5;E2", or the later fields would shift.
    const QStringList data{u" BASLIK "_s, u"A1 "_s, u"S1"_s, u"3"_s, u"E1"_s, u"A2"_s, u""_s, u" 4.5"_s, u"E2"_s,
                           u"A3"_s, u"S3"_s, u"1"_s, u"E3"_s, u"FAZLA"_s};
    const struct
    {
        const char *what;
        int deliverable;
        QStringList lines;
    } cases[] = {
        {"all delivered", -1, {u"A1;S1;3;E1"_s, u"A2;;4.5;E2"_s, u"A3;S3;1;E3"_s}},
        {"stops inside the second record", 7, {u"A1;S1;3;E1"_s}},
        {"stops at the third record's last field", 12, {u"A1;S1;3;E1"_s, u"A2;;4.5;E2"_s}},
        {"stops after the header", 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // PdlVeriAl is not handed the messages, so the scripted ones have to stand before it is
        // called.
        core::ScriptedMessages messages;
        TerminalDouble terminal(3, 4, data);
        terminal.deliverable = c.deliverable;
        // The old line has to be gone afterwards, even when no record arrives.
        QStringList list{u"eski"_s};
        int polls = 0;
        EXPECT_TRUE(PdlVeriAl(terminal, Port, list, [&polls] { ++polls; }));
        EXPECT_EQ(list, c.lines);
        // Only a lower bound: at least one poll for each field of a finished record, 12 when all
        // are delivered.
        EXPECT_GE(polls, c.lines.size() * 4);
        // An early stop changes nothing here: the upload is still finished, the terminal put
        // offline, and the read reported as done.
        EXPECT_EQ(terminal.calls, (QStringList{u"comm /dev/ttyS0 9600 8 1"_s, u"online"_s, u"data RX"_s, u"upload 1"_s,
                                               u"finish"_s, u"offline"_s}));
        EXPECT_EQ(messages.takeTexts(), QStringList{countimport::ReadDone});
    }
}

TEST(HandTerminal, TheHeaderLineIsAddedWhenAskedAndNothingIsReadOfNoRecords)
{
    TerminalDouble terminal(2, 2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    QStringList list;
    // The fields come before the records here, the reverse of the double's constructor. No header
    // field is skipped: "a", the first one delivered, opens the first record.
    PdlKayitlariOku(terminal, list, 2, 2, u"H"_s, u"|"_s, HeaderLine::Added);
    EXPECT_EQ(list, (QStringList{u"Header: H"_s, u"a|b"_s, u"c|d"_s}));
    // The list still holds the lines from above, so this also shows that it is emptied. With
    // either number 0 the upload is finished all the same.
    for (const auto &[fields, records] : {std::pair{0, 3}, std::pair{3, 0}}) {
        TerminalDouble empty(records, fields, {u"a"_s});
        PdlKayitlariOku(empty, list, fields, records, {}, u";"_s, HeaderLine::Left);
        EXPECT_EQ(list, QStringList{});
        EXPECT_EQ(empty.calls, QStringList{u"finish"_s});
    }
}

TEST(HandTerminal, TheDirectoryEntriesAreReadAtTheirPlaces)
{
    // Entry 2 starts at 34, so its records stand at 42 and its fields at 48.
    QString directory(256, u' ');
    directory.replace(2 * 17 + 8, 5, u"00012"_s);
    directory.replace(2 * 17 + 14, 2, u"07"_s);
    EXPECT_EQ(terminalFileEntry(directory, 2).records, 12);
    EXPECT_EQ(terminalFileEntry(directory, 2).fields, 7);
    // A blank entry reads as 0, and so does one that lies beyond the end of a text that is too
    // short.
    EXPECT_EQ(terminalFileEntry(directory, 1).records, 0);
    EXPECT_EQ(terminalFileEntry(u"kısa"_s, 1).fields, 0);
}

// The connection's failures: a port that cannot be set ends everything
// with its name, no answer only warns, a directory that cannot be read
// ends before reading or erasing.
TEST(HandTerminal, TheConnectionsFailuresEndWhereTheySay)
{
    const struct
    {
        const char *what;
        bool portFails, online, directoryReads, read;
        QStringList texts;
    } cases[] = {
        {"port", true, true, true, false, {countimport::PortFailed + u"/dev/ttyS0"_s}},
        {"no answer", false, false, true, true, {countimport::NoAnswer, countimport::ReadDone}},
        {"directory", false, true, false, false, {countimport::DirectoryFailed}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        core::ScriptedMessages messages;
        TerminalDouble terminal(1, 1, {u"h"_s, u"x"_s});
        terminal.portFails = c.portFails;
        terminal.online = c.online;
        terminal.directoryReads = c.directoryReads;
        QStringList list;
        EXPECT_EQ(PdlVeriAl(terminal, Port, list), c.read);
        EXPECT_EQ(list, c.read ? QStringList{u"x"_s} : QStringList{});
        // Forbids an upload only where the read is expected to fail; the case without an answer
        // goes on to upload.
        EXPECT_FALSE(terminal.calls.contains(u"upload 1"_s) && !c.read);
        EXPECT_EQ(messages.takeTexts(), c.texts);

        // Erasing asks before it connects, so the answer has to be waiting before the call.
        messages.answer(core::mesajSonucu::Evet);
        TerminalDouble erased(1, 1, {});
        erased.portFails = c.portFails;
        erased.online = c.online;
        erased.directoryReads = c.directoryReads;
        EXPECT_EQ(PdlVeriSil(erased, Port), c.read);
        EXPECT_EQ(erased.calls.contains(u"delete 1"_s), c.read);
    }
}

TEST(HandTerminal, ErasingAsksFirst)
{
    core::ScriptedMessages messages;
    TerminalDouble terminal(1, 1, {});
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(PdlVeriSil(terminal, Port));
    // After a no, the terminal is not touched at all, not even to set the port.
    EXPECT_EQ(terminal.calls, QStringList{});
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_TRUE(PdlVeriSil(terminal, Port));
    // The first three calls, made before the erasing, are left out of the comparison.
    EXPECT_EQ(terminal.calls.mid(3), (QStringList{u"delete 1"_s, u"offline"_s}));
    EXPECT_EQ(messages.takeTexts(), (QStringList{countimport::AskErase, countimport::AskErase, countimport::EraseDone}));
}

// Without a driver the installation names, the terminal's port can never be
// set; a registered driver of that name is the one in use.
TEST(HandTerminal, TheInstalledDriverIsTheOneTheSettingNames)
{
    // The settings file lies in a fresh directory, so no driver is named at first.
    QTemporaryDir dir;
    core::Session session(dir.filePath(u"vexa.ini"_s));
    core::ScriptedMessages messages;
    QStringList list;
    EXPECT_FALSE(PdlVeriAl(*installedHandTerminal(session), Port, list));
    EXPECT_EQ(messages.takeTexts(), QStringList{countimport::PortFailed + u"/dev/ttyS0"_s});

    // The factory makes a new double for each use, so each starts at its first field.
    session.registry().part<HandTerminalDrivers>().drivers.insert(
        u"cift"_s, [] { return std::make_unique<TerminalDouble>(1, 1, QStringList{u"h"_s, u"x"_s}); });
    // Registering alone is not enough: until the setting names the driver, the read still fails.
    EXPECT_FALSE(PdlVeriAl(*installedHandTerminal(session), Port, list));
    session.installation().setValue({u"Stock/HandTerminalDriver"_s}, u"cift"_s);
    EXPECT_TRUE(PdlVeriAl(*installedHandTerminal(session), Port, list));
    EXPECT_EQ(list, QStringList{u"x"_s});
}

} // namespace
