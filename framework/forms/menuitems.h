#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <type_traits>

class QAction;
class QMenu;
class QWidget;

namespace vexa::framework {

/// Where the key of a menu item works.
enum class ItemKey {
    /// Anywhere in the form (the widget the item is added to).
    InForm,
    /// Only where the menu is open, or where the form's own key handling
    /// looks the key up in the menu (the entry page of a record form).
    InMenu,
};

/// Appends an item to `menu` of `form` and returns it. `handler` (none:
/// the caller connects the item) runs through the control event, so that a
/// refused check ends quietly and any other error is shown.
QAction *addMenuItem(QWidget &form, QMenu &menu, const QString &caption, const QString &objectName,
                     const QKeySequence &key, std::function<void()> handler, ItemKey where = ItemKey::InForm);

/// addMenuItem running a member function of the form.
template <typename Form>
QAction *addMenuItem(Form &form, QMenu &menu, const QString &caption, const QString &objectName,
                     const QKeySequence &key, void (std::type_identity_t<Form>::*handler)(),
                     ItemKey where = ItemKey::InForm)
{
    std::function<void()> run;
    if (handler)
        run = [form = &form, handler] { (form->*handler)(); };
    return addMenuItem(static_cast<QWidget &>(form), menu, caption, objectName, key, std::move(run), where);
}

} // namespace vexa::framework
