#include "framework/export/exportprogress.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

namespace vexa::framework {

namespace {

// How often a long export lets the window paint.
constexpr int PaintIntervalMs = 100;

} // namespace

ExportProgress::ExportProgress(int maximum)
    : m_window(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint))
{
    m_window->setObjectName(QStringLiteral("ExportProgress"));
    m_window->setFixedSize(260, 50);
    m_window->setAutoFillBackground(true);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, QColor(166, 202, 240));
    m_window->setPalette(palette);

    m_bar = new QProgressBar(m_window.get());
    m_bar->setGeometry(5, 5, 250, 20);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, maximum);
    m_bar->setValue(0);

    auto *label = new QLabel(QStringLiteral("Aktarım yapılıyor. Lütfen bekleyiniz."), m_window.get());
    label->setGeometry(0, 30, 260, 20);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_window->move(screen->geometry().center() - m_window->rect().center());
    m_sincePaint.start();
}

ExportProgress::~ExportProgress() = default;

QWidget *ExportProgress::window() const { return m_window.get(); }
QProgressBar *ExportProgress::bar() const { return m_bar; }

void ExportProgress::setValue(int value)
{
    // The bar moves only when the window may paint: QProgressBar repaints at
    // once, not at the next event, whenever its filled part grows a pixel,
    // which a row at a time was a tenth of an export's time.
    if (!m_sincePaint.hasExpired(PaintIntervalMs))
        return;
    m_bar->setValue(value);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sincePaint.restart();
}

std::unique_ptr<ExportProgress> ShowExportProgress(int maximum)
{
    auto progress = std::make_unique<ExportProgress>(maximum);
    progress->window()->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return progress;
}

} // namespace vexa::framework
