#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// A portable data terminal on a serial port, as the count's imports use
/// it: the eight operations of the terminal maker's communication library.
/// A driver implements them; the one in use is installedHandTerminal's.
class HandTerminal
{
public:
    virtual ~HandTerminal();

    /// Sets the port up; throws (any exception) when it cannot.
    virtual void PDX_Remot_Set_Comm(const QString &port, int baud, int dataBits, int stopBits, int flags) = 0;
    /// Whether the terminal answers.
    virtual bool PDX_Remot_Online() = 0;
    /// Reads the terminal's data `name` ("RX": its directory of files, 256
    /// characters) into `text`; false when it cannot.
    virtual bool PDX_Get_Data(const QString &name, QString &text) = 0;
    /// Opens file `fileNumber` ("1": the count records) for reading.
    virtual void PDX_Upload(const QString &fileNumber) = 0;
    /// The next field of the open file into `field` (emptied first); false
    /// when none was delivered.
    virtual bool PDX_Get_Field(QString &field) = 0;
    /// Closes the file being read.
    virtual void PDX_Upload_Finish() = 0;
    /// Erases file `fileNumber` on the terminal.
    virtual void PDX_Upload_Deletedata(const QString &fileNumber) = 0;
    /// Ends the connection.
    virtual void PDX_Remot_Offline() = 0;
};

/// The terminal drivers the installation may name, by name: a registry
/// part filled by whatever brings a driver. None is shipped.
struct HandTerminalDrivers
{
    QHash<QString, std::function<std::unique_ptr<HandTerminal>()>> drivers;
};

/// The driver the installation's setting "Stock/HandTerminalDriver" names;
/// without one (the setting blank or naming no registered driver) a
/// terminal whose port can never be set, so that every terminal item ends
/// at "Bağlantı hatası. Port Adresi:".
std::unique_ptr<HandTerminal> installedHandTerminal(core::Session &session);

/// The port settings of the terminal (PDL_PORT, PDL_BOUD, PDL_DATABIT,
/// PDL_STOPBIT).
struct TerminalPort
{
    QString port;
    int baud = 0;
    int dataBits = 0;
    int stopBits = 0;
};
/// The firm's port settings.
TerminalPort terminalPort(core::Session &session);

/// A file's entry in the terminal's directory: entry n keeps its record
/// count as 5 digits at characters 17·n + 9 … 13 and its field count as 2
/// digits at 17·n + 15 … 16 (counted from 1). Missing or unreadable digits
/// read as 0.
struct TerminalFileEntry
{
    int records = 0;
    int fields = 0;
};
TerminalFileEntry terminalFileEntry(const QString &directory, int fileNumber);

/// Whether the header line goes into the list PdlKayitlariOku fills.
enum class HeaderLine { Left, Added };

/// PdlKayitlariOku: reads the open file's records into `list`, each one
/// line of its `fieldCount` fields, trimmed and joined by `separator`,
/// until `recordCount` records are complete or the terminal delivers no
/// more (then the record in progress is dropped). `poll` runs before each
/// field, to keep the window responsive. Empties the list first; with
/// HeaderLine::Added it starts with "Header: " and `header`.
void PdlKayitlariOku(HandTerminal &terminal, QStringList &list, int fieldCount, int recordCount, const QString &header,
                     const QString &separator, HeaderLine headerLine, const std::function<void()> &poll = {});

/// PdlVeriAl: connects, reads file 1 into `list` (one ";"-joined line per
/// record, the file's first field being its header, not stored), goes
/// offline and says "Pdl veri alımı tamamlandı...". False when the
/// connection ended early (its message shown).
bool PdlVeriAl(HandTerminal &terminal, const TerminalPort &port, QStringList &list,
               const std::function<void()> &poll = {});

/// PdlVeriSil: after "Pdl kayıtları silenecek. Devam edecek misiniz?"
/// connects, erases file 1, goes offline and says "Pdl veri silme işlemi
/// tamamlandı...". False when the user said no or the connection ended.
bool PdlVeriSil(HandTerminal &terminal, const TerminalPort &port);

} // namespace vexa::stock
