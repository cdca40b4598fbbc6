#pragma once

#include "framework/filter/freecondition.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// The edits of one free condition on the account card: the column list
/// (`fldname`), the operator list (`fldsign`) and the value (`Edit27`).
struct CardConditionEdits
{
    QComboBox *fldname;
    QComboBox *fldsign;
    QLineEdit *Edit27;
};

/// The three free conditions of the balance lists ("C.Kart"), named as
/// their design names them (fldname/fldsign/Edit27, fldname2/fldsign2/
/// Edit28, fldname3/fldsign3/Edit29), children of `parent`.
QList<CardConditionEdits> newCardConditionEdits(QWidget *parent);

/// Fills the column lists with the card's columns of the field dictionary,
/// set to "KODU", "KODU" and "OZELKOD3", and the operator lists with the
/// free conditions' operators, set to the first ("İÇİNDE"); the values are
/// emptied.
void resetCardConditionEdits(core::Session &session, const QList<CardConditionEdits> &edits);

/// The conditions as the edits hold them.
QList<framework::FreeCondition> cardConditions(const QList<CardConditionEdits> &edits);

} // namespace vexa::accounts
