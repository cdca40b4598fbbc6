/*
 * Two windows share one form and differ only in the constant CardFieldWindow each constructor
 * passes down. The value is kept in m_window, from which MasterShow configures the base form and
 * dSetNewRecord fills the key of a record just begun. The openers take table and title from the
 * same constants, so opener and form agree.
 */
#include "quotations/boards/tfteksteph.h"

#include "core/counters/keys.h"
#include "core/openers/plainopening.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

// The stage windows' rights cover their card fields, which only they open.
const CardFieldWindow ApprovalFields{u"TEKSTEPH"_s,          u"fteksteph"_s, u"Teklif Takip Detay Sahaları"_s, u"0153"_s,
                                     u"M_TNM_TEKSTEPEKR"_s, u"TEKSTEPHNO"_s, u"TEKSTEPHNO"_s};
// Counter and key column differ here: numbers come from TEKSTEPHNO2 but are stored in TEKSTEPHNO.
// Every member is a QString, so a swapped pair would still compile.
const CardFieldWindow GroupFields{u"TEKSTEPH2"_s,          u"fteksteph2"_s, u"Teklif Takip Detay Bilgi"_s, u"0163"_s,
                                  u"M_TNM_TEKSTEPEKR2"_s, u"TEKSTEPHNO2"_s, u"TEKSTEPHNO"_s};

} // namespace

CardFieldsForm::CardFieldsForm(core::Session &session, CardFieldWindow window, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , m_window(std::move(window))
{
    // Reads m_window because the parameter has already been moved from.
    setObjectName(m_window.objectName);
    setWindowTitle(m_window.title);
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

void CardFieldsForm::MasterShow()
{
    // These must be set before the base's MasterShow runs, as it takes no arguments.
    cTblName = m_window.table;
    cmodul = m_window.module;
    objkod = m_window.objkod;
    TfBaseFormDBM::MasterShow();
}

void CardFieldsForm::dSetNewRecord()
{
    dSet.fieldByName(m_window.keyColumn).setValue(core::NoAl(session(), m_window.counter, m_window.table, m_window.keyColumn));
}

Tfteksteph::Tfteksteph(core::Session &session, QWidget *parent)
    : CardFieldsForm(session, ApprovalFields, parent)
{
}

Tfteksteph2::Tfteksteph2(core::Session &session, QWidget *parent)
    : CardFieldsForm(session, GroupFields, parent)
{
}

Tfteksteph *tekstephAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openPlainCard<Tfteksteph>(session, ApprovalFields.table, ApprovalFields.title, opening);
}

Tfteksteph2 *teksteph2Ac(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openPlainCard<Tfteksteph2>(session, GroupFields.table, GroupFields.title, opening);
}

} // namespace vexa::quotations
