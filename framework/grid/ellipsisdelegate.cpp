#include "framework/grid/ellipsisdelegate.h"

#include "framework/widgets/controlevent.h"
#include "framework/widgets/editbutton.h"

#include <QLineEdit>

namespace vexa::framework {

EllipsisDelegate::EllipsisDelegate(HasButton hasButton, Click click, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_hasButton(std::move(hasButton))
    , m_click(std::move(click))
{
}

QWidget *EllipsisDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    const int column = index.column();
    if (line && m_hasButton(column)) {
        auto *button = new EditButton(*line);
        button->setObjectName(QStringLiteral("ellipsis"));
        connect(button, &QToolButton::clicked, line, [click = m_click, column, line] { runControlEvent([&] { click(column, line); }); });
    }
    return editor;
}

} // namespace vexa::framework
