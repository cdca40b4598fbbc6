#pragma once

#include "core/registry/registry.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/sendform/invoicesender.h"
#include "edocuments/sendform/sendkind.h"
#include "edocuments/sendform/tfefatura.h"
#include "framework/widgets/tadateedit.h"
#include "tests/edocuments/support/sendfixture.h"

#include <memory>

namespace vexa::testing {

/// The send form's tests of one kind: the e-documents' module registered
/// and the kind's documents built and transferred by the test's `sender`.
class SendFormFixture : public SendFixture
{
protected:
    void useFakeSender(const edocuments::SendKind &kind)
    {
        edocuments::EDocumentsModule().registerInto(session().registry());
        session().registry().part<edocuments::InvoiceSenders>().set(
            kind, [this](core::Session &) { return std::make_unique<ForwardingSender>(sender); });
    }

    /// `form` (as opened) on March 2024, listed.
    edocuments::Tfefatura *listedInMarch(edocuments::Tfefatura *form)
    {
        EXPECT_TRUE(form) << qPrintable(messages.lastText());
        if (!form)
            return nullptr;
        form->BaslangicTarihi()->setDate(QDate(2024, 3, 1));
        form->BitisTarihi()->setDate(QDate(2024, 3, 31));
        form->fatura_listele(false);
        return form;
    }

    /// Every listed document ticked and sent, `question` answered yes.
    void sendAll(edocuments::Tfefatura &form, const QString &question)
    {
        form.TopluSec(QStringLiteral("E"));
        messages.answer(core::mesajSonucu::Evet);
        form.faturaGonder();
        EXPECT_EQ(messages.takeTexts(), (QStringList{question, edocuments::messages::SendDone}));
    }

    FakeInvoiceSender sender;
};

} // namespace vexa::testing
