/*
 * Reads count records from a hand terminal, or erases them, through the driver that the
 * installation setting names. Both operations begin with connect, which sets the port, goes online
 * and fetches the terminal's directory. Reading takes the numbers of records and fields from that
 * directory, starts the upload and lets PdlKayitlariOku join the fields into lines. Once
 * connected, both operations go offline before they show their closing message.
 */
#include "stock/counts/handterminal.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/installationsetting.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "stock/counts/countimportmessages.h"
#include "stock/counts/countparameters.h"

#include <stdexcept>

namespace vexa::stock {

using namespace Qt::StringLiterals;

namespace {

const core::InstallationSetting DriverSetting{u"Stock/HandTerminalDriver"_s};
// Names the file to upload and to delete, and as a number also picks its entry in the directory,
// so it must stay numeric.
const QString CountFile = u"1"_s;
const QString Directory = u"RX"_s;

/// No driver installed: the port can never be set.
class NoHandTerminal final : public HandTerminal
{
public:
    void PDX_Remot_Set_Comm(const QString &, int, int, int, int) override
    {
        // connect catches this and shows the port message, so without a driver an operation ends
        // before any other call.
        throw std::runtime_error("no hand-terminal driver is installed");
    }
    bool PDX_Remot_Online() override { return false; }
    bool PDX_Get_Data(const QString &, QString &) override { return false; }
    void PDX_Upload(const QString &) override {}
    bool PDX_Get_Field(QString &) override { return false; }
    void PDX_Upload_Finish() override {}
    void PDX_Upload_Deletedata(const QString &) override {}
    void PDX_Remot_Offline() override {}
};

/// The connection that reading and erasing share: false when the
/// operation ends here (its message shown); the directory into `directory`.
bool connect(HandTerminal &terminal, const TerminalPort &port, QString &directory)
{
    // A driver reports a port it cannot set by throwing; only exceptions derived from
    // std::exception become the message.
    try {
        terminal.PDX_Remot_Set_Comm(port.port, port.baud, port.dataBits, port.stopBits, 0);
    } catch (const std::exception &) {
        core::UyariGoster(countimport::PortFailed + port.port);
        return false;
    }
    if (!terminal.PDX_Remot_Online())
        core::UyariGoster(countimport::NoAnswer);
    if (!terminal.PDX_Get_Data(Directory, directory)) {
        core::UyariGoster(countimport::DirectoryFailed);
        return false;
    }
    return true;
}

} // namespace

HandTerminal::~HandTerminal() = default;

std::unique_ptr<HandTerminal> installedHandTerminal(core::Session &session)
{
    const QString name = session.installation().value(DriverSetting).toString().trimmed();
    const auto &drivers = session.registry().part<HandTerminalDrivers>().drivers;
    // A blank name and one that no driver is registered under both fall through to NoHandTerminal,
    // so the user gets the port message in either case.
    if (const auto driver = drivers.constFind(name); !name.isEmpty() && driver != drivers.cend())
        return (*driver)();
    return std::make_unique<NoHandTerminal>();
}

TerminalPort terminalPort(core::Session &session)
{
    return {.port = parameters::TerminalPort.read(session),
            .baud = parameters::TerminalBaudRate.read(session),
            .dataBits = parameters::TerminalDataBits.read(session),
            .stopBits = parameters::TerminalStopBits.read(session)};
}

TerminalFileEntry terminalFileEntry(const QString &directory, int fileNumber)
{
    // Positions count from 1, hence the from - 1. A directory that is too short, a text that is no
    // number and a value below 1 all give 0, which PdlKayitlariOku takes as nothing to read.
    const auto digits = [&directory](int from, int count) -> int {
        bool ok = false;
        const int value = directory.mid(from - 1, count).trimmed().toInt(&ok);
        return ok && value > 0 ? value : 0;
    };
    // Entries lie 17 characters apart. For file 1 the record count is at positions 26 to 30 and
    // the field count at 32 and 33.
    return {.records = digits(17 * fileNumber + 9, 5), .fields = digits(17 * fileNumber + 15, 2)};
}

// Asks for the fields one by one, record after record, and adds a line to the list only when its
// last field has arrived. Each return follows a PDX_Upload_Finish, so the upload is also closed
// when there is nothing to read or a field fails.
void PdlKayitlariOku(HandTerminal &terminal, QStringList &list, int fieldCount, int recordCount, const QString &header,
                     const QString &separator, HeaderLine headerLine, const std::function<void()> &poll)
{
    list.clear();
    if (headerLine == HeaderLine::Added)
        list << u"Header: "_s + header;
    if (fieldCount < 1 || recordCount < 1) {
        terminal.PDX_Upload_Finish();
        return;
    }
    QString line;
    QString field;
    for (int completed = 0; completed < recordCount;) {
        for (int k = 1; k <= fieldCount; ++k) {
            // Called before each field rather than each record, so 3 records of 6 fields give up
            // to 18 calls.
            if (poll)
                poll();
            field.clear();
            // A record the terminal stopped in is incomplete: it is dropped,
            // even when the field that failed was its last.
            if (!terminal.PDX_Get_Field(field)) {
                terminal.PDX_Upload_Finish();
                return;
            }
            if (k == 1)
                line.clear();
            line += field.trimmed();
            // The separator goes only between fields: a, b and c become "a;b;c". An empty field
            // keeps its place, which matters because readCountRecords finds values by position.
            if (k < fieldCount)
                line += separator;
        }
        list << line;
        ++completed;
    }
    terminal.PDX_Upload_Finish();
}

bool PdlVeriAl(HandTerminal &terminal, const TerminalPort &port, QStringList &list, const std::function<void()> &poll)
{
    QString directory;
    if (!connect(terminal, port, directory))
        return false;
    const TerminalFileEntry entry = terminalFileEntry(directory, CountFile.toInt());
    terminal.PDX_Upload(CountFile);
    QString header;
    // The first field after the upload starts is the header. It has to be taken here, or it would
    // become the first field of the first record and shift all that follow.
    terminal.PDX_Get_Field(header);
    // HeaderLine::Left keeps the header out of the list, and ";" is the separator readCountRecords
    // splits at, so the lines can be read as a count file.
    PdlKayitlariOku(terminal, list, entry.fields, entry.records, header.trimmed(), u";"_s, HeaderLine::Left, poll);
    terminal.PDX_Remot_Offline();
    core::UyariGoster(countimport::ReadDone);
    return true;
}

bool PdlVeriSil(HandTerminal &terminal, const TerminalPort &port)
{
    // Asked before connecting, so any answer but yes leaves the terminal untouched.
    if (core::MesajGoster(countimport::AskErase, u"Dikkat"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return false;
    QString directory;
    if (!connect(terminal, port, directory))
        return false;
    terminal.PDX_Upload_Deletedata(CountFile);
    terminal.PDX_Remot_Offline();
    core::UyariGoster(countimport::EraseDone);
    return true;
}

} // namespace vexa::stock
