/*
 * Edits one BELGE row in the shared card form and has the opener read its list again on closing.
 * BelgeFAc stores the opener and the page in the form, and FormClose uses the opener later.
 */
#include "framework/documents/tfbelgef.h"

#include "framework/documents/tdokyonet.h"
#include "framework/documents/tfbelge.h"
#include "framework/forms/cardopening.h"

namespace vexa::framework {

TfBelgeF::TfBelgeF(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fBelgeF"));
    setWindowTitle(QStringLiteral("Doküman Özellikleri"));
}

void TfBelgeF::MasterShow()
{
    // These identify the screen, table and module, and are set before the base method runs.
    objkod = QStringLiteral("0981");
    cTblName = QStringLiteral("BELGE");
    cmodul = QStringLiteral("M_GNL_DOKYONET");
    TfBaseFormDBM::MasterShow();
}

void TfBelgeF::FormClose(QCloseEvent &event)
{
    TfBaseFormDBM::FormClose(event);
    try {
        // Both senders are QPointers, so one destroyed while the form was open reads as null and
        // is skipped.
        if (SenderPanel)
            SenderPanel->Dokuman_Refresh();
        if (SenderForm)
            SenderForm->refreshCurrentRow();
    } catch (const std::exception &) {
        // The document is saved; a list that cannot be read again keeps what it showed.
    }
}

TfBelgeF *BelgeFAc(core::Session &session, bool sorgu, bool yeni, const platform::SqlCondition &csorgu,
                   const QString &cActivePage, Tfbelge *senderForm, TDokYonet *senderPanel)
{
    // The callback captures the arguments by reference, so it may only run before openCard
    // returns.
    return openCard<TfBelgeF>(session, QStringLiteral("BELGE"), QStringLiteral("Döküman Yönetimi"), sorgu, yeni, csorgu,
                              [&](TfBelgeF &form) {
                                  form.SenderForm = senderForm;
                                  form.SenderPanel = senderPanel;
                                  form.cActivePage = cActivePage;
                              });
}

} // namespace vexa::framework
