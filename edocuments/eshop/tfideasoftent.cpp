/*
 * Shows the window that starts the e-shop transfers, and also serves as the carrier of a single
 * transfer run without the user. The opener creates the window, hands it the mode and the firm
 * code, and lets MasterShow decide whether it stays. Buttons and mode meet in one method, which
 * runs the transfer for the stored firm code and puts an answer into the memo. The firm code
 * therefore has to be settled by MasterShow before a button is of use.
 */
#include "edocuments/eshop/tfideasoftent.h"

#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "core/session/workfolders.h"
#include "edocuments/edocumentsparameters.h"
#include "edocuments/eshop/eshopmessages.h"
#include "edocuments/eshop/ideasofttransfer.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

Tfideasoftent::Tfideasoftent(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
{
    setObjectName(u"fideasoftent"_s);
    setWindowTitle(u"İdeasoft Aktarım"_s);
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", u"      Çıkış     "_s, 6, QSize(86, 47));
    connect(tbCikis, &QAction::triggered, this, [this] { close(); });
    layout->addWidget(ToolBar1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 10, 10, 10);
    const auto button = [&](const char *name, const QString &caption, void (Tfideasoftent::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(40);
        // The handler is captured by value because the slot runs long after this lambda's
        // parameters are gone.
        connect(b, &QPushButton::clicked, this,
                [this, handler] { framework::runControlEvent([&] { (this->*handler)(); }); });
        buttons->addWidget(b);
        return b;
    };
    Button1 = button("Button1", u"Stok Bakiye aktarım"_s, &Tfideasoftent::Button1Click);
    Button2 = button("Button2", u"Stok Kart Aktarım"_s, &Tfideasoftent::Button2Click);
    Button3 = button("Button3", u"Sipariş Alım"_s, &Tfideasoftent::Button3Click);
    layout->addLayout(buttons);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    auto *memo = new QVBoxLayout;
    memo->setContentsMargins(10, 0, 10, 10);
    memo->addWidget(Memo1);
    layout->addLayout(memo, 1);
}

// Settles the firm code, then the mode. True keeps the window open for the buttons; false comes
// both from a missing firm code and from a finished single transfer, so it doesn't tell failure
// from success.
bool Tfideasoftent::MasterShow()
{
    // Interactively the parameter replaces whatever code the opening brought; in a transfer's mode
    // the opening's code stands.
    if (cfnTip == u"0"_s)
        cfKodu = parameters::EShopFirmCode.read(session());
    if (cfKodu.trimmed().isEmpty()) {
        // The log gets its line in either case, but the message is shown only interactively, so
        // that a single transfer isn't held up by it.
        eshop::IdeaSoftLogYaz(core::dataFolder(session()), eshop::messages::FirmCodeMissingLog);
        if (cfnTip == u"0"_s)
            core::UyariGoster(eshop::messages::FirmCodeMissing);
        return false;
    }
    // A mode that is no transfer's tag, "0" among them, leaves the window open.
    if (!eshop::isIdeaSoftTransfer(cfnTip))
        return true;
    aktar(cfnTip);
    return false;
}

void Tfideasoftent::aktar(const QString &tag)
{
    const eshop::IdeaSoftOutcome outcome =
        eshop::runIdeaSoftTransfer(session().installation(), core::dataFolder(session()), tag, cfKodu);
    // On a failed call the text is only in the log, and the memo still shows the last answer.
    if (outcome.answered)
        Memo1->setPlainText(outcome.text);
}

EShopOpening EShopOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(EShopOpening{.cfnTip = a.text(u"cfnTip"_s), .cfKodu = a.text(u"cfKodu"_s)});
}

Tfideasoftent *ideasoftentAc(core::Session &session, const EShopOpening &opening)
{
    auto *form = new Tfideasoftent(session);
    framework::openChildWindow(form);
    // Both fields must be set before MasterShow, which reads them; the constructor leaves the mode
    // at "0" and the code empty.
    form->cfnTip = opening.cfnTip;
    form->cfKodu = opening.cfKodu;
    if (!form->MasterShow()) {
        form->close();
        return nullptr;
    }
    return form;
}

} // namespace vexa::edocuments
