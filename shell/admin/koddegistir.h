#pragma once

#include "shell/admin/renametarget.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// Where a code is unique: everywhere, or (a district) within its city and
/// county, or (a county) within its city.
enum class RenameScope { Everywhere, District, County };

/// Whether the rename asks "Devam etmek istediğinize emin misiniz?" first
/// and reports "İşlem tamamlanmıştır" at the end (the dialog does).
enum class RenameConfirmation { Ask, Silent };

/// One rename: the kind of code, the old and the new code, and for a
/// district or a county the city (and the county) it lies in.
struct CodeRename
{
    RenameTarget target;
    RenameScope scope = RenameScope::Everywhere;
    QString oldCode;
    QString newCode;
    QString city;
    QString county;
};

/// Renames a code in the master table and in every column that the field
/// dictionary's relation rows (YSAHA.PDOSYA, PSAHA, DSART) say holds it, in
/// one transaction; renaming onto an existing code merges the two. Codes,
/// city and county are trimmed first. Every check warns and leaves the data
/// as it was; a failure rolls all of it back. True when it was committed.
bool KodDegistir(core::Session &session, const CodeRename &rename, RenameConfirmation confirmation);

} // namespace vexa::shell
