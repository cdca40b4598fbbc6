/*
 * Creates, resets and reads the rows of edits for free conditions on the account card. The list
 * made by newCardConditionEdits is passed to the other two functions, and its order matters,
 * because the default column is chosen by position. A reset must come before the first reading,
 * since new combo boxes are empty.
 */
#include "accounts/balances/cardconditionedits.h"

#include "core/session/session.h"
#include "framework/filter/filterdictionary.h"

#include <QComboBox>
#include <QLineEdit>

namespace vexa::accounts {

QList<CardConditionEdits> newCardConditionEdits(QWidget *parent)
{
    const struct
    {
        const char *column;
        const char *op;
        const char *value;
    } names[] = {{"fldname", "fldsign", "Edit27"}, {"fldname2", "fldsign2", "Edit28"}, {"fldname3", "fldsign3", "Edit29"}};
    QList<CardConditionEdits> edits;
    for (const auto &n : names) {
        // The struct holds plain pointers; the widgets belong to the parent and are deleted with
        // it, so the list must not be used after that.
        CardConditionEdits e{new QComboBox(parent), new QComboBox(parent), new QLineEdit(parent)};
        e.fldname->setObjectName(QLatin1String(n.column));
        e.fldsign->setObjectName(QLatin1String(n.op));
        e.Edit27->setObjectName(QLatin1String(n.value));
        edits << e;
    }
    return edits;
}

void resetCardConditionEdits(core::Session &session, const QList<CardConditionEdits> &edits)
{
    // Read once per reset, so all rows offer the same columns.
    const framework::FilterDictionary card = framework::FilterDictionary::read(session.DBConn, QStringLiteral("KART"));
    QStringList columns;
    for (const framework::FilterField &f : card.fields())
        columns << f.SADI;
    const QStringList defaults{QStringLiteral("KODU"), QStringLiteral("KODU"), QStringLiteral("OZELKOD3")};
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const CardConditionEdits &e = edits.at(i);
        // Clearing comes first because addItems appends; a second reset would otherwise list every
        // column twice.
        e.fldname->clear();
        e.fldname->addItems(columns);
        // The index refers to the list just filled. A default the dictionary lacks gives -1, which
        // leaves the box without a selection.
        e.fldname->setCurrentIndex(int(columns.indexOf(defaults.value(i))));
        e.fldsign->clear();
        e.fldsign->addItems(framework::freeConditionOperators());
        e.fldsign->setCurrentIndex(0);
        e.Edit27->clear();
    }
}

// Returns one condition per row in row order, including rows whose value is empty.
QList<framework::FreeCondition> cardConditions(const QList<CardConditionEdits> &edits)
{
    QList<framework::FreeCondition> conditions;
    for (const CardConditionEdits &e : edits)
        conditions << framework::FreeCondition{e.fldname->currentText(), e.fldsign->currentText(), e.Edit27->text()};
    return conditions;
}

} // namespace vexa::accounts
