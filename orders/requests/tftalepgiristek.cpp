/*
 * Edits one stored request on the base form's single-record screen. MasterShow names the table and
 * rights codes before the base builds on them and then narrows the lookups; saving passes through
 * dSetBeforePostCheck, which first puts back the columns owned by other windows and only then
 * checks the record.
 */
#include "orders/requests/tftalepgiristek.h"

#include "orders/requests/requestcard.h"
#include "orders/requests/requestlistrefresh.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "stock/checks/stockrights.h"

#include <QAction>
#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

Tftalepgiristek::Tftalepgiristek(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"ftalepgiristek"_s);
    setWindowTitle(u"Talep Giriş"_s);
}

void Tftalepgiristek::MasterShow()
{
    core::Session &s = session();
    cTblName = u"TALEP"_s;
    cmodul = u"M_TALEPYONETIM"_s;
    objkod = u"1351"_s;
    TfBaseFormDBM::MasterShow();
    // Follows the base call because it works on controls of the shown screen; a missing one is
    // skipped.
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"YETKIKODU"_s)))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(s));
    if (s.slot<core::StockRightSwitches>().StkDepoKnt && !core::isAdministrator(s))
        for (const QString &depot : {u"DEPOKOD"_s, u"DEPOKODK"_s})
            if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, depot)))
                edit->setCodeLookup(stock::DepoKoduLookupAyarla(s));
    // This window is for an existing request; new ones are entered in Tftalepgiris.
    btnyeni->setVisible(false);
}

void Tftalepgiristek::dSetBeforePostCheck()
{
    // The approval is the list's and the met quantity the documents': the
    // record takes them as stored now, whatever the screen holds.
    core::Session &s = session();
    platform::Query stored(s.DBConn, u"SELECT TALEPONAY, ONAYLAYAN, ONAYTARIH, KARSILANAN FROM TALEP WHERE REFNO = :R"_s);
    stored.exec({{u"R"_s, dSet.fieldByName(u"REFNO"_s).asFloat()}});
    // If the row is no longer found, the record keeps the screen's values.
    if (stored.next())
        for (const char *column : ReadOnlyRequestColumns) {
            platform::Field &f = dSet.fieldByName(QLatin1String(column));
            const QVariant value = stored.value(QLatin1String(column));
            // Only differing values are written: a KARSILANAN of 3 on screen and 5 stored becomes
            // 5, while equal columns are not marked as changed.
            if (f.value() != value)
                f.setValue(value);
        }
    // Runs after the stored values are back, so the checks judge what will really be saved.
    checkSingleRequest(s, dSet);
    TfBaseFormDBM::dSetBeforePostCheck();
}

void Tftalepgiristek::FormClose(QCloseEvent &event)
{
    // Only an accepted close refreshes the list.
    TfBaseFormDBM::FormClose(event);
    if (event.isAccepted())
        refreshRequestList(SenderForm.data());
}

} // namespace vexa::orders::requests
