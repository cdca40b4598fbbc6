/*
 * Edits the rows of DONEM on top of the base form, which does the loading and saving. Two
 * callbacks set in the constructor add the defaults of a new row and the check before a write; the
 * overrides reload the session's active period once the base class has done its part.
 */
#include "shell/firm/tfdonem.h"

#include "core/rights/period.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"
#include "shell/firm/periodchecks.h"

namespace vexa::shell {

Tfdonem::Tfdonem(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fdonem"));
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
    // Inside the save, so that two workstations never both store an active
    // or overlapping period.
    editor().beforeWrite = [this] {
        const auto field = [this](const char *name) -> const platform::Field & {
            return dSet.fieldByName(QLatin1String(name));
        };
        // date() drops the time of day, so the check works on whole days.
        const DonemRow row{field("DONEMKOD").asString(), field("DBASTAR").asDateTime().date(),
                           field("DBITTAR").asDateTime().date(), field("AKTIF").asString()};
        // Throwing is what stops the write; periodRefusal itself only returns the message.
        if (const std::optional<QString> refusal = periodRefusal(*conn, row))
            throw platform::UserError(*refusal);
    };
}

void Tfdonem::MasterShow()
{
    cTblName = QStringLiteral("DONEM");
    cmodul = QStringLiteral("M_TNM_DONEM");
    objkod = QStringLiteral("0920");
    TfBaseFormDBM::MasterShow();
}

void Tfdonem::dSetNewRecord()
{
    // The check for a second active period looks for "E", so a row left at "H" may be stored
    // beside the active one.
    dSet.fieldByName(QStringLiteral("AKTIF")).setValue(QStringLiteral("H"));
    dSet.fieldByName(QStringLiteral("DBASTAR")).setValue(platform::civilDateTime(session().Bugun));
}

void Tfdonem::recordSaved()
{
    TfBaseFormDBM::recordSaved();
    // After the save's transaction: its warning may show.
    core::AktifDonemYukle(session());
}

void Tfdonem::btniptalClick()
{
    TfBaseFormDBM::btniptalClick();
    // Runs only if the base class returned without throwing.
    core::AktifDonemYukle(session());
}

Tfdonem *donem1Ac(core::Session &session)
{
    auto *form = new Tfdonem(session);
    framework::openChildWindow(form);
    form->MasterShow();
    return form;
}

} // namespace vexa::shell
