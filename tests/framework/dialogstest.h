#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vexa::testing {

/// Runs `whileOpen` on the modal dialog of type `Form` once the event loop
/// shows it, made the active window; a dialog still open five seconds later
/// is closed, so that a failing test cannot hang. Call before the call that
/// opens the dialog, and keep the returned guard until the dialog closed.
template<typename Form>
std::shared_ptr<QTimer> whenOpen(std::function<void(Form &)> whileOpen)
{
    auto guard = std::make_shared<QTimer>();
    guard->setSingleShot(true);
    QObject::connect(guard.get(), &QTimer::timeout, [] {
        ADD_FAILURE() << "the dialog was still open";
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
    });
    guard->start(5000);
    QTimer::singleShot(0, guard.get(), [whileOpen = std::move(whileOpen), timer = guard.get()] {
        auto *form = dynamic_cast<Form *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr) << "no dialog of the kind open";
        QObject::connect(form, &QDialog::finished, timer, &QTimer::stop);
        // Focus moves only within the active window.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        whileOpen(*form);
    });
    return guard;
}

} // namespace vexa::testing
