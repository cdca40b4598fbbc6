#pragma once

#include "core/rights/codelookup.h"
#include "core/rights/coderight.h"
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

// The administrator "99" passes every menu, action and row-filter check
// without reading the database; the module code "M_99" passes
// every menu and action check for every user. A refused check warns "Bu
// bölüm için yetkiniz yok" when `notify` asks for it.

/// The warning of a refused menu or action right.
inline const QString NoRightWarning = QStringLiteral("Bu bölüm için yetkiniz yok");

/// Whether the current user may open the menu entry `modul` (YETKI_FUNC).
bool MenuYetkisi(Session &session, const QString &modul, Notify notify);
/// Whether the current user may perform `islem` ("INS", "UPD", "DEL" …) in
/// module `modul` (YETKIH_FUNC).
bool IslemYetkisi(Session &session, const QString &modul, const QString &islem, Notify notify);
/// The action check a form makes for its current record; the record does not
/// change the decision, which is IslemYetkisi's.
bool IslemYetkisiKayit(Session &session, const QString &modul, const QString &islem, Notify notify,
                       const platform::Dataset &dataset, const QString &datasetName, const QString &key);

/// What a route to a document is about to do with a kind's documents.
enum class DocumentAccess {
    /// Show them: the menu right of the kind's module.
    Open,
    /// Make a new one: the menu right and the module's "INS".
    Create,
};

/// The check of the one routine every route to a document reaches, its
/// opener or the writer of a conversion into it, whoever calls it (the menu,
/// a linked list, another document's form, a board): MenuYetkisi on the
/// kind's module right `modul`, and for a new document IslemYetkisi "INS"
/// too. A refusal warns once. An empty `modul` (a kind without a right)
/// grants nothing but to the administrator.
bool documentAllowed(Session &session, const QString &modul, DocumentAccess access, Notify notify);
/// documentAllowed with its warning; a refusal throws platform::Abort.
void requireDocumentRight(Session &session, const QString &modul, DocumentAccess access);

/// The rows of a list the current user may see by their authorisation code
/// YETKIKODU: those without one, and those whose code the user holds in
/// KULLANH. `alias` (trimmed; empty for none) qualifies the column. No
/// condition for the administrator.
platform::SqlCondition YetkiKoduFiltre(const Session &session, const QString &alias);
/// The same by the cash-box code KASAKOD and KULLANHK.
platform::SqlCondition KasaKoduFiltre(const Session &session, const QString &alias);

/// Whether the current user has a row of the right's table holding `code`.
/// Reads, the administrator's rows too.
bool userHoldsCode(Session &session, const CodeRight &right, const QString &code);
/// The check of a code of `right`: an empty code passes; the administrator
/// needs it in the code table (else `unknown` is told), another user in the
/// rights table (else `denied`).
bool heldCodeCheck(Session &session, const CodeRight &right, const QString &code, Notify notify, const QString &unknown,
                   const QString &denied);
/// The codes of `right` the user may pick: the code table's for the
/// administrator, the user's own rows for anyone else.
CodeLookup codeRightLookup(const Session &session, const CodeRight &right);

/// heldCodeCheck of the "YETKIKODU" codes of OKOD and KULLANH: "Yetki kodu
/// bulunamadı", "Bu işlemi yapmaya yetkiniz yoktur".
bool YetkiKoduKontrol(Session &session, const QString &code, Notify notify);
/// The firm's switches of the depot and shelf checks (STK_DEPOKNT and
/// STK_RAFKNT "E": the check applies). A session slot, loaded by
/// AyarlariYukle.
struct StockRightSwitches
{
    bool StkDepoKnt = false;
    bool StkRafKnt = false;
};

/// The authorisation codes the user may pick: every "YETKIKODU" code of OKOD
/// for the administrator, the user's KULLANH rows for anyone else.
CodeLookup YetkiKoduLookupAyarla(const Session &session);

} // namespace vexa::core
