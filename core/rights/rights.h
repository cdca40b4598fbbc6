#pragma once

#include "core/rights/codelookup.h"
#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::platform {
class Dataset;
}

namespace vexa::core {

class Session;

/// Whether a failed check tells the user why (a warning, caption "Uyarı").
enum class Notify { Show, Silent };

/// The administrator's user code.
inline const QString AdministratorUser = QStringLiteral("99");
/// Whether the session's user is the administrator.
bool isAdministrator(const Session &session);

// The administrator "99" passes every menu, action, row-filter, depot and
// shelf check without reading the database; the module code "M_99" passes
// every menu and action check for every user. A refused check warns "Bu
// bölüm için yetkiniz yok" when `notify` asks for it.

/// Whether the current user may open the menu entry `modul` (YETKI_FUNC).
bool MenuYetkisi(Session &session, const QString &modul, Notify notify);
/// Whether the current user may perform `islem` ("INS", "UPD", "DEL" …) in
/// module `modul` (YETKIH_FUNC).
bool IslemYetkisi(Session &session, const QString &modul, const QString &islem, Notify notify);
/// The action check a form makes for its current record; the record does not
/// change the decision, which is IslemYetkisi's.
bool IslemYetkisiKayit(Session &session, const QString &modul, const QString &islem, Notify notify,
                       const platform::Dataset &dataset, const QString &datasetName, const QString &key);

/// The rows of a list the current user may see by their authorisation code
/// YETKIKODU: those without one, and those whose code the user holds in
/// KULLANH. `alias` (trimmed; empty for none) qualifies the column. No
/// condition for the administrator.
platform::SqlCondition YetkiKoduFiltre(const Session &session, const QString &alias);
/// The same by the cash-box code KASAKOD and KULLANHK.
platform::SqlCondition KasaKoduFiltre(const Session &session, const QString &alias);

/// An empty code passes. The administrator needs the code in the code list
/// "YETKIKODU" of OKOD ("Yetki kodu bulunamadı"); another user needs it in
/// KULLANH ("Bu işlemi yapmaya yetkiniz yoktur").
bool YetkiKoduKontrol(Session &session, const QString &code, Notify notify);
/// An empty code passes. The administrator needs the code in KASAM ("Kasa
/// kodu bulunamadı"); another user in KULLANHK ("Bu kasa kodu için yetkiniz
/// yoktur").
bool KasaKoduKontrol(Session &session, const QString &code, Notify notify);
/// The firm's switches of the depot and shelf checks (STK_DEPOKNT and
/// STK_RAFKNT "E": the check applies). A session slot, loaded by
/// AyarlariYukle.
struct StockRightSwitches
{
    bool StkDepoKnt = false;
    bool StkRafKnt = false;
};

/// Passes unless the depot check is on (StkDepoKnt), the code is not
/// empty and the user is not the administrator; then the code must be in
/// the user's KULLANHD rows (the code + " için yetkiniz yoktur").
bool DepoKoduKontrol(Session &session, const QString &code, Notify notify);
/// The same for shelves: StkRafKnt and KULLANHR.
bool RafKoduKontrol(Session &session, const QString &code, Notify notify);

/// The authorisation codes the user may pick: every "YETKIKODU" code of OKOD
/// for the administrator, the user's KULLANH rows for anyone else.
CodeLookup YetkiKoduLookupAyarla(const Session &session);
/// KASAM for the administrator, the user's KULLANHK rows otherwise.
CodeLookup KasaKoduLookupAyarla(const Session &session);
/// DEPO for the administrator, the user's KULLANHD rows otherwise, whatever
/// StkDepoKnt says.
CodeLookup DepoKoduLookupAyarla(const Session &session);
/// STOKRAF for the administrator, the user's KULLANHR rows otherwise,
/// whatever StkRafKnt says.
CodeLookup RafKoduLookupAyarla(const Session &session);

/// The module right of a slip kind (FISTURU, matched exactly), or empty text.
QString FisTuruYetkiKodu(const QString &fisTuru);

} // namespace vexa::core
