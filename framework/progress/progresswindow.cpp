/*
 * Shows the counts, text and cancel flag of Progress in a modal box, and runs the event loop from
 * inside the work itself. The work's calls arrive in changed() and poll(), which process events
 * once the paint interval has passed since the last time. A click or a close handled there raises
 * the cancel flag, and cancelled() reads it right after poll().
 */
#include "framework/progress/progresswindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace vexa::framework {

namespace {

// How often long work lets the window paint and take the cancel.
constexpr int PaintIntervalMs = 100;

// The box: closing it is the cancel.
class ProgressDialog final : public QDialog
{
public:
    ProgressDialog(QWidget *parent, Progress &progress)
        : QDialog(parent)
        , m_progress(progress)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_progress.cancel();
        // The box stays open after a close: the work runs on until its next checkpoint, and the
        // box goes with its ProgressWindow.
        event->ignore();
    }
    // Escape in a QDialog ends here. The base method is not called, since it would hide the box
    // while the work still runs.
    void reject() override { m_progress.cancel(); }

private:
    Progress &m_progress;
};

} // namespace

ProgressWindow::ProgressWindow(QWidget *parent, const QString &caption)
    : m_window(std::make_unique<ProgressDialog>(parent, *this))
{
    m_window->setObjectName(QStringLiteral("ProgressWindow"));
    m_window->setWindowTitle(caption);
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setMinimumWidth(380);

    m_text = new QLabel(m_window.get());
    m_text->setObjectName(QStringLiteral("lblText"));
    m_bar = new QProgressBar(m_window.get());
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    // A range of 0 to 0 makes the bar a busy indicator, which fits a total not yet known.
    m_bar->setRange(0, 0);
    m_count = new QLabel(m_window.get());
    m_count->setObjectName(QStringLiteral("lblCount"));
    m_cancel = new QPushButton(QStringLiteral("İptal"), m_window.get());
    m_cancel->setObjectName(QStringLiteral("btnIptal"));
    QObject::connect(m_cancel, &QPushButton::clicked, m_window.get(), [this] { cancel(); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    bottom->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addLayout(bottom);
    // The clock is not started yet, so this call fills the widgets without processing events.
    changed();
    m_sincePaint.start();
}

ProgressWindow::~ProgressWindow() = default;

QDialog *ProgressWindow::window() const { return m_window.get(); }
QProgressBar *ProgressWindow::bar() const { return m_bar; }
QLabel *ProgressWindow::countLabel() const { return m_count; }
QPushButton *ProgressWindow::cancelButton() const { return m_cancel; }

void ProgressWindow::changed()
{
    // The bar's range is an int; a count past it is shown in thousandths.
    const qint64 all = total();
    // Only the bar stops at the total: 12 steps done of 10 fill it, while the label reads "12 /
    // 10".
    const qint64 now = qMin(done(), all);
    if (all <= 0) {
        m_bar->setRange(0, 0);
        m_count->setText(QString::number(done()));
    } else {
        const bool scaled = all > std::numeric_limits<int>::max();
        m_bar->setRange(0, scaled ? 1000 : int(all));
        // The product is taken in 64 bits before dividing: 1,500,000,000 of 3,000,000,000 gives
        // 500 of 1000.
        m_bar->setValue(scaled ? int(now * 1000 / all) : int(now));
        m_count->setText(QStringLiteral("%1 / %2").arg(done()).arg(all));
    }
    m_text->setText(text());
    if (m_sincePaint.isValid() && m_sincePaint.hasExpired(PaintIntervalMs))
        letEventsIn();
}

void ProgressWindow::poll()
{
    if (m_sincePaint.hasExpired(PaintIntervalMs))
        letEventsIn();
}

void ProgressWindow::show()
{
    m_window->show();
    letEventsIn();
}

void ProgressWindow::letEventsIn()
{
    QCoreApplication::processEvents();
    // Restarted after the events, so the time they took does not count towards the next interval.
    m_sincePaint.restart();
}

std::unique_ptr<ProgressWindow> ShowProgress(QWidget *parent, const QString &caption)
{
    auto progress = std::make_unique<ProgressWindow>(parent, caption);
    progress->show();
    return progress;
}

} // namespace vexa::framework
