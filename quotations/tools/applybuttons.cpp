/*
 * Builds the button row shared by dialogs that either apply something or are left; the dialog owns
 * the buttons and the caller gets plain pointers to them.
 */
#include "quotations/tools/applybuttons.h"

#include "framework/widgets/controlevent.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

ApplyButtons addApplyButtons(QDialog &dialog, QBoxLayout &layout, const std::function<void()> &apply)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *uygula = new QPushButton(u"Uygula"_s, &dialog);
    uygula->setObjectName(u"btnUygula"_s);
    uygula->setAutoDefault(false);
    auto *cikis = new QPushButton(u"Çıkış"_s, &dialog);
    cikis->setObjectName(u"btnCikis"_s);
    cikis->setAutoDefault(false);
    row->addWidget(uygula);
    row->addWidget(cikis);
    layout.addLayout(row);
    // The lambda keeps its own copy of the function, because the reference passed in may be to a
    // temporary that is gone before the first click.
    QObject::connect(uygula, &QPushButton::clicked, &dialog, [apply] { framework::runControlEvent(apply); });
    QObject::connect(cikis, &QPushButton::clicked, &dialog, &QDialog::reject);
    return {uygula, cikis};
}

} // namespace vexa::quotations
