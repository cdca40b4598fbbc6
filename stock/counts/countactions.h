#pragma once

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::stock {

class CountDocument;
class CountImportTarget;

// The count form's items of its imports and of its acceptance, each under
// the progress window over `parent` (docs/stock-counts.md).

/// "Txt Dosyasından Verileri Al": a record file chosen in the folder
/// SAYIM_PATH, read and added to the count; nothing without a choice.
void importCountFile(core::Session &session, QWidget *parent, CountImportTarget &count);
/// "Pdl Cihazından Verileri Al": the installed terminal's records, saved
/// as sayimpdl.txt and added to the count.
void importTerminalRecords(core::Session &session, QWidget *parent, CountImportTarget &count);
/// "Pdl Cihazının Hafızasını Boşalt".
void eraseTerminalRecords(core::Session &session);
/// "Sayım Kabul" of the document's count: refused with "Önce
/// kaydetmelisiniz" while it holds changes not saved; the slip's key, 0
/// when the user said no.
double acceptCount(core::Session &session, QWidget *parent, CountDocument &count);

} // namespace vexa::stock
