#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace vexa::testing {

/// The top-level windows that are a `Window`, shown or not.
template<typename Window>
QList<Window *> windowsOf()
{
    QList<Window *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<Window *>(widget))
            found << window;
    return found;
}

/// A shown top-level `Window` (the one a step just opened), or nullptr.
template<typename Window>
Window *shownWindow()
{
    for (Window *window : windowsOf<Window>())
        if (window->isVisible())
            return window;
    return nullptr;
}

/// Deletes every top-level window that is one of `Windows`: what a test
/// opened and would leave for the next one to find.
template<typename... Windows>
void deleteWindows()
{
    QList<QPointer<QWidget>> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if ((dynamic_cast<Windows *>(widget) || ...))
            found << widget;
    // A window may own another one found here, which goes with it.
    for (const QPointer<QWidget> &window : std::as_const(found))
        delete window.data();
}

} // namespace vexa::testing
