#pragma once

#include "framework/dialogs/kindchooser.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::core {
struct OpenerCall;
class Registry;
class Session;
} // namespace vexa::core

namespace vexa::accounts {

struct VoucherKind;

/// Hears the kind a chooser opened by name gave (empty: none).
using KindAnswer = std::function<void(const QString &)>;

/// The account and bank vouchers' kind chooser (framework::KindChooser)
/// over `kinds`.
class TfcariharFisTuruSecimi final : public framework::KindChooser
{
public:
    TfcariharFisTuruSecimi(core::Session &session, QWidget *senderForm, const QList<VoucherKind> &kinds);
};

/// Asks `senderForm`'s user for one of `kinds` modally; the chosen code, or
/// empty when the dialog was closed without one.
QString cariharFisTuruSecimiAc(core::Session &session, QWidget *senderForm, const QList<VoucherKind> &kinds);

/// What the chooser opened by name is asked: the codes `cKinds` offered (of
/// accountVoucherKinds() or bankVoucherKinds()), `cResMarka` hearing the
/// choice, over the asking form.
struct VoucherKindQuestion
{
    QStringList cKinds{};
    KindAnswer cResMarka{};
    QObject *sender = nullptr;

    static VoucherKindQuestion fromCall(const core::OpenerCall &call);
};

/// Registers the chooser under "cariharFisTuruSecimiAc", asked a
/// VoucherKindQuestion.
void registerKindChooser(core::Registry &registry);

} // namespace vexa::accounts
