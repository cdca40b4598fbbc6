/*
 * Pushes the wait cursor on construction and pops it on destruction, so nested instances stack.
 */
#include "framework/export/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace vexa::framework {

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

} // namespace vexa::framework
