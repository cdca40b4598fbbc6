/*
 * Runs the cash movement card, where lines are entered by hand, on top of the shared card form. It
 * connects the form's events to the rules in cashlinesave: a new record gets its starting values,
 * and the checks before a post or a delete stop it by throwing. MasterShow prepares the inputs,
 * and kasah01Ac opens the card on the rows the user may see.
 */
#include "treasury/cash/tfkasah01.h"

#include "core/openers/plainopening.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/menuitems.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/engine/formbasim.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/cash/cashlinesave.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

// Serves both as the card's table name and as the data set's name in the two print requests.
const QString Kasah = u"KASAH"_s;
const QString MovementsTitle = u"Kasa Hareketleri"_s;
const QString Design = u"F_KASAH1"_s;

} // namespace

Tfkasah01::Tfkasah01(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fkasah01"_s);
    setWindowTitle(MovementsTitle);
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
    Yazdr1 = framework::addMenuItem(
        *this, *ppMenu, u"Yazdır"_s, u"Yazdr1"_s, QKeySequence(Qt::Key_F4), [this] { Yazdr1Click(); },
        framework::ItemKey::InMenu);
    FiDizayn1 = framework::addMenuItem(
        *this, *ppMenu, u"Fiş Dizaynı"_s, u"FiDizayn1"_s, QKeySequence(Qt::SHIFT | Qt::Key_F4),
        [this] { FiDizayn1Click(); }, framework::ItemKey::InMenu);
}

void Tfkasah01::MasterShow()
{
    cTblName = Kasah;
    cmodul = u"M_KASA_HAREKET"_s;
    objkod = u"0077"_s;
    TfBaseFormDBM::MasterShow();
    // Looked up after the base class has run, and changed only if found; with DovKod1 "TL" the
    // label reads "Tutar (TL)".
    if (QLabel *label = framework::LabelBul(*TabGiris1, u"TutarTL"_s))
        label->setText(u"Tutar ("_s + session().slot<core::Formats>().DovKod1 + u")"_s);
    dSet.fieldByName(u"TUTAR"_s).setOnChange([this](platform::Field &) { dSetTUTARChange(); });
    const struct {
        const char16_t *field;
        core::CodeLookup lookup;
    } userLookups[] = {{u"YETKIKODU", core::YetkiKoduLookupAyarla(session())},
                       {u"KASAKOD", KasaKoduLookupAyarla(session())}};
    // The cast gives null both for a missing item and for one that takes no code lookup; either is
    // skipped.
    for (const auto &l : userLookups)
        if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
                framework::EkranItemBul(*TabGiris1, QString::fromUtf16(l.field))))
            edit->setCodeLookup(l.lookup);
}

void Tfkasah01::dSetNewRecord()
{
    newCashLine(session(), dSet);
}

// Copies the amount only for a line in the local currency; in a foreign one TUTARTL keeps its own
// value.
void Tfkasah01::dSetTUTARChange()
{
    if (TempWorking() || !dSet.isEditing())
        return;
    if (dSet.fieldByName(u"DOVKOD"_s).asString() == session().slot<core::Formats>().DovKod1)
        dSet.fieldByName(u"TUTARTL"_s).setValue(dSet.fieldByName(u"TUTAR"_s).value());
}

void Tfkasah01::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    // Also changes the record about to be posted: it can set BA, and it clears AKTAR2.
    checkCashLineSave(session(), dSet, this);
}

void Tfkasah01::dSetBeforeDeleteCheck()
{
    TfBaseFormDBM::dSetBeforeDeleteCheck();
    checkCashLineDelete(session(), dSet);
}

void Tfkasah01::Yazdr1Click()
{
    printing::FormBasimRequest request;
    request.cRKodu = Design;
    request.DSetDetail = &dSet;
    request.DSetMaster = &dSet;
    request.datasets = {{Kasah, &dSet}};
    request.sender = this;
    printing::FormBasim(session(), request);
}

// Uses the same Design as Yazdr1Click, so the list opens for the form that F4 prints.
void Tfkasah01::FiDizayn1Click()
{
    framework::PrintListRequest request;
    request.FRkodu = Design;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &dSet;
    request.FDSetMaster = &dSet;
    request.datasets = {{Kasah, &dSet}};
    request.FSenderForm = this;
    framework::RaporListesiAc(session(), request);
}

// Joins three conditions, so a row must meet the caller's query and both rights filters to be
// listed. They do not replace the rights checks that checkCashLineSave makes on each save.
Tfkasah01 *kasah01Ac(core::Session &session, const core::PlainOpening &opening)
{
    // Only the lines of the user's authorisation codes and cash desks.
    const platform::SqlCondition visible
        = opening.csorgu && core::YetkiKoduFiltre(session, QString()) && core::KasaKoduFiltre(session, QString());
    return framework::openCard<Tfkasah01>(session, Kasah, MovementsTitle, opening.lsorgu, opening.lyeni, visible,
                                          [&](Tfkasah01 &form) { form.cActivePage = opening.cActivePage; });
}

} // namespace vexa::treasury
