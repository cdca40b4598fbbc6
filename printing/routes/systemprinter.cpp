/*
 * Prints a text page through Qt's printer classes. The page's paper and source codes become a
 * setup, the setup is applied to the printer, and then a painter draws the rows. The setup comes
 * before the painter begins, because Qt fixes the page size for a print job at that point.
 */
#include "printing/routes/systemprinter.h"

#include "printing/page/tformyazici.h"
#include "platform/usererror.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinterInfo>

namespace vexa::printing {

PrinterSetup printerSetup(const TFormYazici &page)
{
    PrinterSetup setup;
    const QString paper = page.FKagitBoyut.trimmed();
    const QString source = page.FKagitKaynak.trimmed();
    if (!paper.isEmpty())
        setup.paper = paper == QLatin1String("66")   ? QPageSize::Letter
                      : paper == QLatin1String("33") ? QPageSize::LetterSmall
                                                     : QPageSize::A4;
    if (!source.isEmpty())
        setup.source = source == QLatin1String("S") ? QPrinter::Tractor : QPrinter::Manual;
    // Any non-blank code forces portrait; with both blank the printer keeps its own orientation.
    setup.portrait = !paper.isEmpty() || !source.isEmpty();
    return setup;
}

void drawPage(const TFormYazici &page, QPainter &painter)
{
    QFont font(page.FFontName);
    if (page.FFontSize > 0)
        font.setPointSize(page.FFontSize);
    font.setStyleHint(QFont::TypeWriter);
    painter.setFont(font);
    // Measured for the painter's device, so heights are in the printer's pixels rather than the
    // screen's.
    const QFontMetrics metrics(font, painter.device());
    const int step = metrics.boundingRect(QLatin1Char('A')).height() + page.FSatirAra;
    int y = 0;
    for (int r = 1; r <= page.pageLength(); ++r) {
        // Advancing before drawing leaves one step free at the top: with a step of 20 and an
        // ascent of 15, the baselines lie at 35, 55, 75.
        y += step;
        painter.drawText(QPoint(0, y + metrics.ascent()), trimmedRight(page.row(r)));
    }
}

void printOn(const TFormYazici &page, QPrinter &printer)
{
    const PrinterSetup setup = printerSetup(page);
    if (setup.paper)
        printer.setPageSize(QPageSize(*setup.paper));
    // Qt lists the paper sources a driver supports on no platform of ours;
    // a driver leaves a source it lacks as it was.
    if (setup.source)
        printer.setPaperSource(*setup.source);
    if (setup.portrait)
        printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::UserError(QStringLiteral("Yazıcı hatası: %1").arg(printer.printerName()));
    drawPage(page, painter);
    painter.end();
}

void printOnSystemPrinter(const TFormYazici &page)
{
    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo named = QPrinterInfo::printerInfo(page.FYaziciAdi);
    // A null info means no printer has the page's name.
    printer.setPrinterName(named.isNull() ? QPrinterInfo::defaultPrinterName() : named.printerName());
    printOn(page, printer);
}

} // namespace vexa::printing
