/*
 * Builds the printed summary of one project: its data, its steps and two bar charts of hours.
 * projectSummaryPages turns the project row into report variables, feeds the steps to the detail
 * band as a dataset, and draws the values of projectHours through barChart into the summary band.
 * showProjectSummary passes the finished pages to the preview.
 */
#include "quotations/projects/projectsummary.h"

#include "quotations/projects/projectparameters.h"

#include "core/session/session.h"
#include "framework/report/reportpreview.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QImage>
#include <QPainter>

#include <memory>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using namespace platform::report;

namespace {

// Shared by both charts, since the estimate is the first bar in each.
const QString Estimated = u"Tahmini Çal. Süresi"_s;

/// A bar chart of the two rows' values, drawn into an image.
QImage barChart(const QString &title, const QList<std::pair<QString, QVariant>> &bars)
{
    QImage image(340, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRectF(0, 2, image.width(), 20), Qt::AlignCenter, title);
    p.setFont(QFont());
    // Starting from 0 keeps the scale at 0 when all values are null or zero, which the height
    // calculation below tests before dividing.
    double highest = 0;
    for (const auto &bar : bars)
        highest = std::max(highest, bar.second.toDouble());
    // In the 340 by 220 image the plot is 290 by 160 and ends at 188, which leaves 32 below it:
    // the 4 of spacing and the 28 of the bar captions.
    const QRectF plot(30, 28, image.width() - 50, image.height() - 60);
    p.setPen(Qt::gray);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    const QColor colours[] = {QColor(65, 105, 225), QColor(220, 20, 60)};
    // The minimum of 1 avoids a division by zero for an empty list. Two bars get slots of 145,
    // each with a box 87 wide and 29 free on either side.
    const double slot = plot.width() / std::max<qsizetype>(1, bars.size());
    for (int i = 0; i < bars.size(); ++i) {
        const double value = bars[i].second.toDouble();
        // The 16 held back leaves room for the figure above the tallest bar. With values 40 and 30
        // the bars are 144 and 108 high.
        const double height = highest > 0 ? value / highest * (plot.height() - 16) : 0;
        const QRectF box(plot.left() + slot * i + slot * 0.2, plot.bottom() - height, slot * 0.6, height);
        p.fillRect(box, colours[i % 2]);
        p.setPen(Qt::black);
        // A null value gets no figure, while a real zero is written as 0,00, so missing hours can
        // be told from none.
        if (!bars[i].second.isNull())
            p.drawText(QRectF(box.left(), box.top() - 16, box.width(), 14), Qt::AlignCenter,
                       QLocale(QLocale::Turkish).toString(value, 'f', 2));
        p.drawText(QRectF(plot.left() + slot * i, plot.bottom() + 4, slot, 28), Qt::AlignHCenter | Qt::TextWordWrap,
                   bars[i].first);
    }
    return image;
}

} // namespace

// The result has two rows even when the project is not found, its values then being null;
// projectSummaryPages relies on this when it indexes rows 0 and 1. A sum without lines is null
// too, and so is the planned product: 5 planned days at 8 hours give 40, no plan gives null.
QList<ProjectHoursRow> projectHours(core::Session &session, double prjNo)
{
    platform::Query q(session.DBConn,
                      u"SELECT (SELECT SUM(SURE) FROM TEKPRJSH WHERE PRJNO = :PRJNO) AS TOPLAM, "
                      "(SELECT SUM(MIKTAR) FROM TEKPRJPLN WHERE PRJNO = :PRJNO) * :GUNSAAT AS MIKTAR, TAHSAAT "
                      "FROM TEKPROJE WHERE PRJNO = :PRJNO"_s);
    q.exec({{u"PRJNO"_s, prjNo}, {u"GUNSAAT"_s, double(parameters::HoursPerPlannedDay.read(session))}});
    QVariant estimated, worked, planned;
    if (q.next()) {
        estimated = q.value(u"TAHSAAT"_s);
        worked = q.value(u"TOPLAM"_s);
        planned = q.value(u"MIKTAR"_s);
    }
    // Converting a null directly would give 0, and the chart would then print a figure for it.
    const auto number = [](const QVariant &v) { return v.isNull() ? QVariant() : QVariant(v.toDouble()); };
    return {{number(estimated), Estimated, number(estimated), Estimated},
            {number(worked), u"Toplam Çal. Süresi"_s, number(planned), u"Planlanan Süre"_s}};
}

PageModel projectSummaryPages(core::Session &session, double prjNo)
{
    Report r;
    r.name = u"Proje Özet"_s;
    platform::Query project(session.DBConn, u"SELECT * FROM TEKPROJE WHERE PRJNO = :PRJNO"_s);
    project.exec({{u"PRJNO"_s, prjNo}});
    // Names are put in upper case so that the variables match the names used below, whatever case
    // the driver returns.
    if (project.next())
        for (int i = 0; i < project.fieldCount(); ++i)
            r.setVariable(project.fieldName(i).toUpper(), project.value(i));

    const auto label = [](Band &band, double x, double y, const QString &text, double width = 130) {
        TextItem &t = band.addText(QRectF(x, y, width, 16), TextContent::literal(text));
        t.font.setBold(true);
    };
    const auto value = [](Band &band, double x, double y, const QString &variable, const QString &format = {}) {
        band.addText(QRectF(x, y, 220, 16), TextContent::variable(variable, format));
    };
    Band &title = r.reportTitle;
    title.height = 250;
    TextItem &heading = title.addText(QRectF(0, 0, 718, 26), TextContent::variable(u"PRJKOD"_s));
    heading.font.setBold(true);
    heading.font.setPointSizeF(14);
    heading.alignment = Qt::AlignHCenter;
    label(title, 0, 32, u"Proje Bilgileri"_s, 300);
    // Both tables are walked by one loop bounded by the size of `left`, so they must keep the same
    // number of entries. The constant 18 between lines puts the sixth at 52 + 5 * 18 = 142, clear
    // of the steps' heading at 210.
    const struct
    {
        const char16_t *caption;
        const char16_t *variable;
        const char16_t *format;
    } left[] = {{u"Proje Yöneticisi", u"PRJYONET", u""},
                {u"Tahmini Başlama Tarihi", u"TAHBASTAR", u"dd.MM.yyyy"},
                {u"Tahmini Bitiş Tarihi", u"TAHBITTAR", u"dd.MM.yyyy"},
                {u"C.H. Kodu", u"KODU", u""},
                {u"Başlama Tarihi", u"BASTAR", u"dd.MM.yyyy"},
                {u"Bitiş Tarihi", u"BITTAR", u"dd.MM.yyyy"}},
      right[] = {{u"Tahmini Saat", u"TAHSAAT", u",0.00"},
                 {u"Adres", u"ADRES", u""},
                 {u"Semt", u"SEMT", u""},
                 {u"Şehir", u"SEHIR", u""},
                 {u"Proje Tamamlama Yüzdesi", u"ISYUZDE", u""},
                 {u"Açıklama", u"ACIKLAMA", u""}};
    for (std::size_t i = 0; i < std::size(left); ++i) {
        const double y = 52 + double(i) * 18;
        label(title, 0, y, QString::fromUtf16(left[i].caption));
        value(title, 135, y, QString::fromUtf16(left[i].variable), QString::fromUtf16(left[i].format));
        label(title, 370, y, QString::fromUtf16(right[i].caption), 150);
        value(title, 525, y, QString::fromUtf16(right[i].variable), QString::fromUtf16(right[i].format));
    }
    label(title, 0, 210, u"Proje Adımları"_s, 300);
    const struct
    {
        const char16_t *caption;
        const char16_t *field;
        double width;
        const char16_t *format;
    } columns[] = {{u"Bitti", u"BITTI", 35, u""},          {u"Açıklama", u"ACIKLAMA", 170, u""},
                   {u"Tah. Baş. T.", u"TAHBASTAR", 75, u"dd.MM.yyyy"}, {u"Tah. Bit. T.", u"TAHBITTAR", 75, u"dd.MM.yyyy"},
                   {u"Durum", u"DURUMKOD", 70, u""},       {u"İş %", u"ISYUZDE", 40, u""},
                   {u"İlgili", u"ILGILI", 70, u""},        {u"Açıklama 2", u"ACIKLAMA2", 183, u""}};

    // The report keeps a pointer to this local dataset, so it has to stay alive until layoutReport
    // is done. REFNO settles the order of steps that start at the same time.
    platform::QueryDataset steps(session.DBConn);
    steps.setSql(u"SELECT * FROM TEKPROJEH WHERE PRJNO = :PRJNO ORDER BY TAHBASTAR, REFNO"_s, {{u"PRJNO"_s, prjNo}});
    steps.open();
    r.dataset = &steps;
    r.detail.height = 16;
    double x = 0;
    // The column heads go into the title band and the values into the detail band, aligned by the
    // shared x. The widths add up to 718, the width of the heading, and the heads end at 248,
    // within the band's height of 250.
    for (const auto &c : columns) {
        TextItem &head = title.addText(QRectF(x, 230, c.width, 18), TextContent::literal(QString::fromUtf16(c.caption)));
        head.font.setBold(true);
        head.frame.lines = FrameLine::Bottom;
        r.detail.addText(QRectF(x, 0, c.width, 16),
                         TextContent::field(QString::fromUtf16(c.field), QString::fromUtf16(c.format)));
        x += c.width;
    }

    // The first chart sets the estimate against the worked hours, the second against the planned
    // ones. Each is scaled to its own highest value, so bar heights cannot be compared between the
    // two.
    const QList<ProjectHoursRow> hours = projectHours(session, prjNo);
    r.summary.height = 240;
    r.summary.addPicture(QRectF(0, 10, 350, 220),
                         barChart(u"Proje Çalışma Süresi"_s, {{hours[0].ACIKLAMA, hours[0].TAHSURE},
                                                              {hours[1].ACIKLAMA, hours[1].TAHSURE}}));
    r.summary.addPicture(QRectF(368, 10, 350, 220),
                         barChart(u"Planlanan Süre"_s, {{hours[0].ACIKLAMA2, hours[0].PLANSURE},
                                                        {hours[1].ACIKLAMA2, hours[1].PLANSURE}}));
    return layoutReport(r);
}

// The pages are laid out before the preview opens, so it shows the project as it was read at that
// moment.
void showProjectSummary(core::Session &session, double prjNo)
{
    framework::showReportPreview(projectSummaryPages(session, prjNo), framework::PreviewMode::NonModal);
}

} // namespace vexa::quotations
