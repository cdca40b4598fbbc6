#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The warning when the store has no root.
inline constexpr char NoDocumentRoot[] = "Parametrelerdeki belgelerin saklanacağı alan belirtilmemiş";

/// The firm's own folder of documents under the program's data folder,
/// "Belgeler/<database>" (an SQLite firm's database: its file's name without
/// the extension): the store's root while parameter DOCPATH is blank. Empty
/// when no firm is connected.
QString defaultDocumentRoot(core::Session &session);

/// The store's root: the folder DOCPATH names, else the firm's own folder
/// (defaultDocumentRoot). Neither is made here.
QString documentRoot(core::Session &session);

/// The root a file is about to be stored under. The firm's own folder is
/// made on first use, readable by its owner only; a folder DOCPATH names
/// must be there already, since made here it would be this workstation's
/// alone. Throws UserError when there is no root (NoDocumentRoot), when the named one is not
/// there ("Belgelerin saklanacağı alana ulaşılamıyor: " and the folder) or
/// when the firm's own cannot be made.
QString storageRoot(core::Session &session);

} // namespace vexa::framework
