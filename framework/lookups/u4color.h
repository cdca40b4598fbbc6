#pragma once

#include "framework/skin/windowscolor.h"

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The colour dialog of the colour fields: opens on `start`, with the
/// session's custom colours (RenkListesiDoldur); the chosen colour, or
/// `start` when the dialog is cancelled.
WindowsColor u4color(const core::Session &session, WindowsColor start, QWidget *parent);

} // namespace vexa::framework
