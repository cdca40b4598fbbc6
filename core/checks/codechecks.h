#pragma once

#include <QString>

namespace vexa::core {

class Session;

// Checks that document, voucher and card forms run before they save, delete
// or leave a field. Each shows its own warning (UyariGoster) on a refusal
// and returns its result; the caller aborts or goes on. The checks that
// read a subsystem's tables are that subsystem's (ledger/ledgerchecks.h,
// treasury/checks/treasurychecks.h, service/devices/blacklist.h …).

/// Whether the project exists in TEKPROJE; 0 passes. Else "Proje no
/// bulunamadı".
bool ProjeNoKontrol(Session &session, double prjNo);

/// Whether a record key is good for a delete (1 or more). Else "Referans
/// numarası problemi var.Kayıt iptali yapılamaz.".
bool RefnoKontrol(double refNo);

/// Whether an e-mail address is blank or well formed: one character or more
/// before the first "@", and after it a "." with a character after that
/// dot. Shows nothing.
bool EmailKontrol(const QString &address);

} // namespace vexa::core
