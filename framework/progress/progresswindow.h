#pragma once

#include "framework/progress/progress.h"

#include <QElapsedTimer>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace vexa::framework {

/// The window of long work: a modal box with the work's text, a bar, the
/// count "n / m" and the button "İptal", which (as closing the box does)
/// asks the work to stop at its next checkpoint. It paints now and then,
/// not at every step, and only then lets the user's input reach it; being
/// modal, no other window takes that input meanwhile. It closes when the
/// object goes.
class ProgressWindow final : public Progress
{
public:
    ProgressWindow(QWidget *parent, const QString &caption);
    ~ProgressWindow() override;

    QDialog *window() const;
    QProgressBar *bar() const;
    QLabel *countLabel() const;
    QPushButton *cancelButton() const;

    /// Shows the box and paints it at once.
    void show();

protected:
    void changed() override;
    void poll() override;

private:
    void letEventsIn();

    std::unique_ptr<QDialog> m_window;
    QLabel *m_text;
    QProgressBar *m_bar;
    QLabel *m_count;
    QPushButton *m_cancel;
    QElapsedTimer m_sincePaint;
};

/// Shows the window at once, over `parent`.
std::unique_ptr<ProgressWindow> ShowProgress(QWidget *parent, const QString &caption);

} // namespace vexa::framework
