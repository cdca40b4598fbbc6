#include "framework/grid/columnheader.h"

#include <QStyleOptionHeader>

namespace vexa::framework {

ColumnHeader::ColumnHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As the table view's own header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

int ColumnHeader::fittingWidth(int section) const
{
    return sectionSizeFromContents(section).width();
}

void ColumnHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int section) const
{
    // The option's font metrics are the section's font; its rectangle is
    // set only after this, so the label's width is measured on the section.
    QHeaderView::initStyleOptionForIndex(option, section);
    QStyleOptionHeader measured = *option;
    measured.rect = QRect(0, 0, sectionSize(section), height());
    const int width = style()->subElementRect(QStyle::SE_HeaderLabel, &measured, this).width();
    option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, width);
}

} // namespace vexa::framework
