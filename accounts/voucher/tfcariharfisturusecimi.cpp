/*
 * Asks the user for a voucher kind and gives back its code, either directly or through an opener
 * registered by name. The direct call builds the dialog over full kinds; the named one receives
 * bare codes, looks them up as kinds, then runs the same dialog and passes the answer to a
 * callback.
 */
#include "accounts/voucher/tfcariharfisturusecimi.h"

#include "accounts/voucher/voucherkinds.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

QList<framework::KindButton> buttons(const QList<VoucherKind> &kinds)
{
    // The kinds keep their order, and each button carries its code with its caption.
    QList<framework::KindButton> list;
    for (const VoucherKind &kind : kinds)
        list.append({kind.code, kind.caption});
    return list;
}

} // namespace

TfcariharFisTuruSecimi::TfcariharFisTuruSecimi(core::Session &session, QWidget *senderForm,
                                               const QList<VoucherKind> &kinds)
    : KindChooser(session, senderForm, buttons(kinds))
{
    setObjectName(QStringLiteral("fcariharFisTuruSecimi"));
}

QString cariharFisTuruSecimiAc(core::Session &session, QWidget *senderForm, const QList<VoucherKind> &kinds)
{
    return TfcariharFisTuruSecimi(session, senderForm, kinds).choose();
}

VoucherKindQuestion VoucherKindQuestion::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(VoucherKindQuestion{
        .cKinds = a.list(u"cKinds"_s), .cResMarka = a.value<KindAnswer>(u"cResMarka"_s), .sender = call.sender});
}

void registerKindChooser(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(
        QStringLiteral("cariharFisTuruSecimiAc"), [](const core::OpenerCall &c) {
            // A code in neither kind list is dropped without a message: "71" and "99" offer one
            // button, "71".
            const VoucherKindQuestion question = VoucherKindQuestion::fromCall(c);
            QList<VoucherKind> kinds;
            for (const QString &code : question.cKinds)
                if (const VoucherKind *k = voucherKind(code))
                    kinds << *k;
            const QString chosen = cariharFisTuruSecimiAc(c.session, qobject_cast<QWidget *>(question.sender), kinds);
            // An empty std::function throws when called, hence the test. A dialog closed without a
            // choice still calls back, with an empty code.
            if (question.cResMarka)
                question.cResMarka(chosen);
        });
}

} // namespace vexa::accounts
