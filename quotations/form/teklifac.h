#pragma once

#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QString>
#include <memory>

class QObject;

namespace vexa::core {
struct OpenerCall;
class Registry;
class Session;
} // namespace vexa::core
namespace vexa::documents {
class QuotationDraftHandoff;
}

namespace vexa::quotations {

class Tfteklif;

/// How the quotation form is opened: the shared arguments, the project,
/// account and date of new quotations, the kind ("Verilen" or "Alınan"),
/// the tracking reference of new quotations and, from the copier, the
/// draft a new quotation starts from ("taslak").
struct QuotationOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    double nPrjNo = 0;
    QString cActivePage{};
    QString cKodu{};
    QDate dTarih{};
    QObject *SenderForm = nullptr;
    QString cFisTuru{};
    QString cTakipRefno{};
    std::shared_ptr<documents::QuotationDraftHandoff> taslak{};

    static QuotationOpening fromCall(const core::OpenerCall &call);
};

/// The title of the kind's filter dialog and list.
QString quotationListTitle(const QString &fisTuru);

/// Opens the quotation form (`teklifAc`) on the quotations of the one kind
/// within the opening's condition, every value bound; with `lsorgu` the
/// filter dialog first (cancelled: no form, nullptr). A draft fills the
/// new quotation, which a draft always opens. Whoever calls it, the user
/// needs the kind's module right (quotationModule), and its "INS" for a new
/// quotation or a draft: a refusal is told and throws platform::Abort,
/// before any dialog.
Tfteklif *teklifAc(core::Session &session, const QuotationOpening &opening);

/// Registers `teklifAc` for the menu codes, the quick-create list, the
/// account card and the copier, and the quotations' rights by kind
/// (core::DocumentRights).
void registerQuotationForm(core::Registry &registry);

} // namespace vexa::quotations
