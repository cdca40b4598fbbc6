#pragma once

class QAction;
class QSize;
class QString;
class QToolBar;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The toolbar of a base form: `height` pixels high, captions under
/// 24-pixel icons, in the platform's own look, never the form's content
/// colour (every palette role is its own, so none is taken over).
QToolBar *newFormToolBar(QWidget *form, int height);

/// Adds a button to it: an action and its button named `name`, the caption
/// kept with its "&" so the button carries the mnemonic, image `image` of
/// the session's 24-pixel set, the button `size` large, or wider when its
/// caption needs it; last, or before the action `before`.
QAction *addFormButton(QToolBar *bar, const core::Session &session, const char *name, const QString &caption, int image,
                       const QSize &size, QAction *before = nullptr);

} // namespace vexa::framework
