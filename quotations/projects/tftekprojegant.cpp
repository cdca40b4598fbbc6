/*
 * Shows a dataset of steps as bars in a chart window that keeps up with the data while it is open.
 * The constructor builds the button row and the chart, subscribes to the steps and fills the chart
 * once. From then on the subscription decides which changes call refreshBars, which rebuilds the
 * whole bar list rather than patching it. The zoom, scroll and print buttons act on the chart and
 * leave the steps untouched.
 */
#include "quotations/projects/tftekprojegant.h"

#include "quotations/projects/ganttchart.h"
#include "quotations/projects/projectmessages.h"

#include "core/messages/messageservice.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

struct Tftekprojegant::Private
{
    Private(core::Session &session, platform::Dataset &steps)
        : session(session)
        , steps(steps)
    {
    }

    core::Session &session;
    platform::Dataset &steps;
    GanttChart *chart = nullptr;
    // Its callback captures the window and reaches the chart through this struct, so the
    // destructor resets it while both still exist.
    platform::Dataset::Subscription watch;
};

Tftekprojegant::Tftekprojegant(core::Session &session, platform::Dataset &steps, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session, steps))
{
    setObjectName(u"ftekprojegant"_s);
    setWindowTitle(u"Gantt Grafik"_s);
    // Closing destroys the window, so a pointer to it, such as the one tekprojeGantAc returns, is
    // dead once the user leaves through sbCikis or the title bar.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 500);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    // Each handler is copied into its connection and runs inside runControlEvent. The window is
    // the connection's context, so no click is delivered after its destruction.
    const auto button = [this, bar](const QString &name, const QString &caption, std::function<void()> handler) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        connect(b, &QToolButton::clicked, this, [handler] { framework::runControlEvent(handler); });
        bar->addWidget(b);
        return b;
    };
    sbYakinlastir = button(u"sbYakinlastir"_s, u"Yakınlaştır"_s, [this] { sbYakinlastirClick(); });
    sbUzaklastir = button(u"sbUzaklastir"_s, u"Uzaklaştır"_s, [this] { sbUzaklastirClick(); });
    sbNormal = button(u"sbNormal"_s, u"Normal boyut"_s, [this] { sbNormalClick(); });
    sbKaydir1 = button(u"sbKaydir1"_s, u"→"_s, [this] { sbKaydir(1); });
    sbKaydir2 = button(u"sbKaydir2"_s, u"↑"_s, [this] { sbKaydir(2); });
    sbKaydir3 = button(u"sbKaydir3"_s, u"↓"_s, [this] { sbKaydir(3); });
    sbKaydir4 = button(u"sbKaydir4"_s, u"←"_s, [this] { sbKaydir(4); });
    sbYazdir = button(u"sbYazdir"_s, u"Yazdır"_s, [this] { sbYazdirClick(); });
    sbCikis = button(u"sbCikis"_s, u"Çıkış"_s, [this] { close(); });
    bar->addStretch();
    d->chart = new GanttChart(this);
    d->chart->setObjectName(u"Chart1"_s);
    d->chart->setTitle(u"Proje Aşamaları"_s);
    layout->addWidget(d->chart, 1);
    // The bars follow the steps' data, not the cursor: a move keeps the zoom.
    d->watch = steps.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        switch (change.kind) {
        case Kind::Reset:
        case Kind::RowInserted:
        case Kind::RowRemoved:
        case Kind::RowChanged:
            refreshBars();
            break;
        case Kind::FieldChanged:
            // Just these three fields feed a bar, so edits to other columns cost no rebuild. A
            // change that names no field could concern one of them and is treated as if it did.
            if (!change.field || change.field->name() == u"ACIKLAMA"_s || change.field->name() == u"TAHBASTAR"_s
                || change.field->name() == u"TAHBITTAR"_s)
                refreshBars();
            break;
        default:
            break;
        }
    });
    // The subscription reports later changes, so the rows already present need this first read. It
    // must come after the chart is created.
    refreshBars();
}

Tftekprojegant::~Tftekprojegant()
{
    d->watch = {};
}

GanttChart &Tftekprojegant::chart() const
{
    return *d->chart;
}

// Rows are addressed by number, from 1 to recordCount(), instead of stepping the dataset's cursor.
// An inactive dataset yields an empty list, which still goes to the chart and replaces the earlier
// bars. A step with a null date is kept, with an invalid QDateTime at that end.
void Tftekprojegant::refreshBars()
{
    platform::Dataset &steps = d->steps;
    QList<GanttBar> bars;
    if (steps.isActive()) {
        const int label = steps.fieldByName(u"ACIKLAMA"_s).index();
        const int start = steps.fieldByName(u"TAHBASTAR"_s).index();
        const int end = steps.fieldByName(u"TAHBITTAR"_s).index();
        for (int i = 1; i <= steps.recordCount(); ++i)
            bars.append({steps.valueTextAt(i, label), steps.valueAt(i, start).toDateTime(),
                         steps.valueAt(i, end).toDateTime()});
    }
    d->chart->setBars(std::move(bars));
}

void Tftekprojegant::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    framework::paintInContentColour(d->session, *this);
}

void Tftekprojegant::sbYakinlastirClick()
{
    d->chart->zoom(1.2);
}

void Tftekprojegant::sbUzaklastirClick()
{
    d->chart->zoom(0.8);
}

// Returns through resetZoom because the two zoom factors do not cancel out: 1.2 times 0.8 is 0.96,
// not 1.
void Tftekprojegant::sbNormalClick()
{
    d->chart->resetZoom();
}

void Tftekprojegant::sbKaydir(int button)
{
    switch (button) {
    case 1:
        d->chart->scroll(Qt::Horizontal, 10);
        break;
    case 2:
        d->chart->scroll(Qt::Vertical, -10);
        break;
    case 3:
        d->chart->scroll(Qt::Vertical, 10);
        break;
    case 4:
        d->chart->scroll(Qt::Horizontal, -10);
        break;
    default:
        break;
    }
}

void Tftekprojegant::sbYazdirClick()
{
    if (core::MesajGoster(messages::AskPrinterReady, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    QPrinter printer;
    // The orientation is set before the painter starts on the printer, since the first page takes
    // its layout at that moment.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&printer);
    // The painter is inactive when printing could not start, and then nothing is drawn. The paint
    // rectangle is moved to the origin because the painter's own zero point is already the corner
    // of the printable area: one at (100, 100) becomes (0, 0) with the same size.
    if (painter.isActive())
        d->chart->render(painter, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                                      -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
}

Tftekprojegant *tekprojeGantAc(core::Session &session, platform::Dataset &steps)
{
    auto *view = new Tftekprojegant(session, steps);
    framework::openChildWindow(view);
    return view;
}

} // namespace vexa::quotations
