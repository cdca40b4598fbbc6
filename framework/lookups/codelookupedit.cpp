/*
 * Helpers for building condition panels: one makes a lookup edit in a single call, the other
 * places captions and edits in a grid.
 */
#include "framework/lookups/codelookupedit.h"

#include "framework/lookups/tacomboedit.h"

#include <QGridLayout>
#include <QLabel>

namespace vexa::framework {

TaComboEdit *codeLookupEdit(core::Session &session, QWidget *parent, const char *name, const QString &table,
                            const QString &key, const QString &filter)
{
    auto *edit = new TaComboEdit(session, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setXlTable(table);
    edit->setXlKey(key);
    edit->setXlOrder(key);
    edit->setXlFilter(filter);
    return edit;
}

// `first` must be given, as it is added untested. A missing second edit leaves column 2 empty and
// does not shift the third. Three rows fill 0 to 2 and return 3.
int addConditionRows(QGridLayout &grid, QWidget *page, std::initializer_list<ConditionRow> rows)
{
    int row = 0;
    for (const ConditionRow &r : rows) {
        grid.addWidget(new QLabel(QString::fromUtf8(r.label), page), row, 0);
        grid.addWidget(r.first, row, 1);
        if (r.second)
            grid.addWidget(r.second, row, 2);
        if (r.third)
            grid.addWidget(r.third, row, 3);
        ++row;
    }
    return row;
}

} // namespace vexa::framework
