/*
 * Shows the day's buying and selling rates of four currencies, the dollar and euro cross rates,
 * and a chart of selling rates over a chosen period. The first showEvent runs FormShow, which
 * draws the chart, has the day's rates downloaded if the dollar has no row, and fills the boxes
 * from KUR. The period buttons and the currency list lead to sorguac, which queries KUR afresh and
 * replaces the chart's points.
 */
#include "treasury/rates/tfkurr.h"

#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/displayformatter.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "shell/dispatcher/menuactions.h"
#include "treasury/rates/crossrates.h"
#include "treasury/rates/ratedownload.h"
#include "treasury/rates/rates.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTimeZone>
#include <QToolBar>
#include <QValueAxis>
#include <QVBoxLayout>

namespace vexa::treasury {

namespace {

// The order is shared with the captions of the boxes, the alis and satis arrays and the entries of
// cxcb. A currency added or moved here must be changed there too, along with the fixed counts of 4
// and the bound of 3 in sorguac.
constexpr const char *Codes[] = {"D", "E", "S", "Y"};
const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString RateFormat = QStringLiteral(",0.####");
// The cross rates in full precision.
const QString RatioFormat = QStringLiteral(",0.###############");

QLineEdit *readOnlyBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

/// A box of two read-only values under "Alış" and "Satış".
QGroupBox *pairBox(const QString &caption, QLineEdit *&first, QLineEdit *&second, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    auto *grid = new QGridLayout(box);
    first = readOnlyBox(box);
    second = readOnlyBox(box);
    grid->addWidget(new QLabel(QStringLiteral("Alış"), box), 0, 0);
    grid->addWidget(first, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Satış"), box), 1, 0);
    grid->addWidget(second, 1, 1);
    return box;
}

void showRatio(QLineEdit *box, const std::optional<double> &value)
{
    // A missing ratio empties the box, so that it is not taken for a rate of 0.
    box->setText(value ? platform::DisplayFormatter::formatNumber(*value, RatioFormat) : QString());
}

} // namespace

struct TFKURR::Private
{
    explicit Private(core::Session &session) : session(session) {}

    /// The row of `code` on `day`, or none.
    std::optional<DayRate> rate(const char *code, const QDate &day)
    {
        // Unlike KurAl this does not filter for usable rates: a row with a SATIS of 0 is still
        // returned and shown, and its presence prevents a download.
        platform::Query q(session.DBConn, QStringLiteral("SELECT * FROM KUR WHERE DOVKOD = :DOVKOD AND TARIH = :TARIH"));
        q.exec({{QStringLiteral("DOVKOD"), QLatin1String(code)}, {QStringLiteral("TARIH"), platform::civilDateTime(day)}});
        if (!q.next())
            return std::nullopt;
        return DayRate{q.number(QStringLiteral("ALIS")), q.number(QStringLiteral("SATIS"))};
    }

    core::Session &session;
    // Null until FormShow sets it.
    QDate day;
    bool shown = false;
    // The chart and its axes belong to Qt: the view takes the chart, and the chart takes its
    // series and axes. These pointers are for use only and must not be deleted.
    QChart *chart = nullptr;
    QDateTimeAxis *timeAxis = nullptr;
    QValueAxis *valueAxis = nullptr;
};

TFKURR::TFKURR(core::Session &session, QWidget *parent) : QWidget(parent), d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("TFKURR"));
    setWindowTitle(QStringLiteral("Günlük Kur Bilgileri"));
    // Closing destroys the window, so whoever opens it must not keep a pointer past that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *toolBar = new QToolBar(this);
    toolBar->addAction(QStringLiteral("Tamam"), this, [this] { ToolButton2Click(); });
    toolBar->addAction(QStringLiteral("Çıkış"), this, [this] { ToolButton3Click(); });

    lblTarih = new QLabel(this);
    auto *boxes = new QGridLayout;
    const QString captions[] = {QStringLiteral("Dolar"), QStringLiteral("Euro"), QStringLiteral("Sterlin"),
                                QStringLiteral("Yen")};
    // pairBox sets the two pointers by reference, which fills alis[i] and satis[i] as the box is
    // made.
    for (int i = 0; i < 4; ++i)
        boxes->addWidget(pairBox(captions[i], alis[i], satis[i], this), 0, i);
    boxes->addWidget(pairBox(QStringLiteral("$/Euro"), Edit1, Edit2, this), 1, 0);
    boxes->addWidget(pairBox(QStringLiteral("Euro/$"), Edit3, Edit4, this), 1, 1);

    cxcb = new QComboBox(this);
    cxcb->addItems({QStringLiteral("ABD Doları"), QStringLiteral("Euro"), QStringLiteral("İngiliz Sterlini"),
                    QStringLiteral("Japon Yeni")});
    cxButton1 = new QPushButton(QStringLiteral("3 Ay"), this);
    cxButton2 = new QPushButton(QStringLiteral("1 Yıl"), this);
    cxButton3 = new QPushButton(QStringLiteral("Tümü"), this);
    auto *choices = new QHBoxLayout;
    choices->addWidget(cxcb);
    choices->addWidget(cxButton1);
    choices->addWidget(cxButton2);
    choices->addWidget(cxButton3);
    choices->addStretch();

    series = new QLineSeries;
    series->setName(QStringLiteral("Satış"));
    d->chart = new QChart;
    d->chart->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    d->chart->setLocalizeNumbers(true);
    d->chart->addSeries(series);
    d->timeAxis = new QDateTimeAxis;
    d->timeAxis->setFormat(DateFormat);
    d->valueAxis = new QValueAxis;
    d->chart->addAxis(d->timeAxis, Qt::AlignBottom);
    d->chart->addAxis(d->valueAxis, Qt::AlignLeft);
    // A series can be attached to an axis only once both are in the same chart, hence after
    // addSeries and addAxis.
    series->attachAxis(d->timeAxis);
    series->attachAxis(d->valueAxis);
    auto *chartView = new QChartView(d->chart, this);
    chartView->setMinimumHeight(240);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(lblTarih);
    layout->addLayout(boxes);
    layout->addLayout(choices);
    layout->addWidget(chartView, 1);

    // Wraps a handler so that it runs under runControlEvent. The inner lambda takes no arguments,
    // so the signal's own (checked state, index) are dropped.
    const auto run = [](auto handler) { return [handler] { framework::runControlEvent(handler); }; };
    connect(cxButton1, &QPushButton::clicked, this, run([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, run([this] { cxButton2Click(); }));
    connect(cxButton3, &QPushButton::clicked, this, run([this] { cxButton3Click(); }));
    // Connected after the list was filled; otherwise the first entry becoming current would
    // already query the database from within the constructor.
    connect(cxcb, &QComboBox::currentIndexChanged, this, run([this] { cxcbPropertiesChange(); }));
}

TFKURR::~TFKURR() = default;

QDate TFKURR::day() const
{
    return d->day;
}

void TFKURR::FormShow()
{
    sorguac(2);
    d->day = QDate::currentDate();
    lblTarih->setText(d->day.toString(DateFormat));
    // The dollar stands for the whole day: if it has a row nothing is fetched, even when another
    // currency has none.
    if (!d->rate("D", d->day))
        otomatikkural2(d->session);
    std::optional<DayRate> rates[4];
    for (int i = 0; i < 4; ++i) {
        // Read from KUR after the download, which returns nothing itself. A currency still without
        // a row leaves its boxes empty.
        rates[i] = d->rate(Codes[i], d->day);
        alis[i]->setText(rates[i] ? platform::DisplayFormatter::formatNumber(rates[i]->alis, RateFormat) : QString());
        satis[i]->setText(rates[i] ? platform::DisplayFormatter::formatNumber(rates[i]->satis, RateFormat) : QString());
    }
    // Indexes 0 and 1 are the dollar and the euro in Codes; either may be absent.
    const CrossRates cross = crossRates(rates[0], rates[1]);
    showRatio(Edit1, cross.dolarEuroAlis);
    showRatio(Edit2, cross.dolarEuroSatis);
    showRatio(Edit3, cross.euroDolarAlis);
    showRatio(Edit4, cross.euroDolarSatis);
}

void TFKURR::sorguac(int nay)
{
    // The period counts months up to the server's day.
    const auto [from, to] = chartPeriod(nay, d->session.DBConn.serverNow().date());
    platform::Query q(d->session.DBConn, QStringLiteral("SELECT TARIH, SATIS FROM KUR WHERE DOVKOD = :DOVKOD AND ")
                                             + usableRateSql()
                                             + QStringLiteral(" AND TARIH >= :FROM AND TARIH <= :TO ORDER BY TARIH"));
    // With no entry chosen the index is -1, which the bound turns into 0, the dollar.
    q.exec({{QStringLiteral("DOVKOD"), QLatin1String(Codes[qBound(0, cxcb->currentIndex(), 3)])},
            {QStringLiteral("FROM"), platform::civilDateTime(from)},
            {QStringLiteral("TO"), platform::civilDateTime(to)}});
    QList<QPointF> points;
    double low = 0;
    double high = 0;
    while (q.next()) {
        const double rate = q.number(QStringLiteral("SATIS"));
        // A time axis takes its x values as milliseconds since 1970.
        points.append({double(q.dateTime(QStringLiteral("TARIH")).toMSecsSinceEpoch()), rate});
        // The first point sets both ends, since a start from 0 would hold low at 0. Rates of 30,
        // 28 and 31 give a low of 28 and a high of 31.
        low = points.size() == 1 ? rate : std::min(low, rate);
        high = points.size() == 1 ? rate : std::max(high, rate);
    }
    // The whole list is swapped at once, and an empty one clears the curve of the previous choice.
    series->replace(points);
    // Without points the axes would label a range of their own (1970).
    d->timeAxis->setLabelsVisible(!points.isEmpty());
    d->valueAxis->setLabelsVisible(!points.isEmpty());
    if (!points.isEmpty()) {
        // The query sorts by TARIH, so the first and last points are the ends of the period that
        // has data, which may be shorter than the one asked for.
        d->timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(points.first().x()), QTimeZone::utc()),
                              QDateTime::fromMSecsSinceEpoch(qint64(points.last().x()), QTimeZone::utc()));
        d->valueAxis->setRange(low, high);
    }
}

void TFKURR::cxButton1Click()
{
    // The argument is one less than the months on the button: 2 for "3 Ay", and 11 for "1 Yıl"
    // below.
    sorguac(2);
}

void TFKURR::cxButton2Click()
{
    sorguac(11);
}

void TFKURR::cxButton3Click()
{
    sorguac(AllMonths);
}

void TFKURR::cxcbPropertiesChange()
{
    // A new currency starts again at three months, whatever period was shown before.
    sorguac(2);
}

void TFKURR::ToolButton2Click() {}

void TFKURR::ToolButton3Click()
{
    close();
}

void TFKURR::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears, and the rates are to be loaded only on
    // the first.
    if (d->shown)
        return;
    // Set before FormShow runs, so a load that fails is not tried again at the next show.
    d->shown = true;
    framework::runControlEvent([this] { FormShow(); });
}

void TFKURR::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window and goes no further; other keys keep their usual handling.
    if (event->key() == Qt::Key_Escape) {
        ToolButton3Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void tfkurrAc(const shell::MenuRequest &request)
{
    // No separate call to load data is needed, because the window fills itself when first shown.
    framework::openChildWindow(new TFKURR(request.session));
}

} // namespace vexa::treasury
