#pragma once

#include <QElapsedTimer>
#include <memory>

class QProgressBar;
class QWidget;

namespace vexa::framework {

/// The window an export shows while it writes: borderless, 260 × 50, sky
/// blue, at the centre of the screen, a progress bar over the bold text
/// "Aktarım yapılıyor. Lütfen bekleyiniz.". It is not modal; it closes when
/// the object goes.
class ExportProgress
{
public:
    explicit ExportProgress(int maximum);
    ~ExportProgress();
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

    QWidget *window() const;
    QProgressBar *bar() const;

    /// Now and then (not at every row) moves the bar and lets the window
    /// paint, without taking the user's input.
    void setValue(int value);

private:
    std::unique_ptr<QWidget> m_window;
    QProgressBar *m_bar;
    QElapsedTimer m_sincePaint;
};

/// Shows the progress window with the bar's maximum.
std::unique_ptr<ExportProgress> ShowExportProgress(int maximum);

} // namespace vexa::framework
