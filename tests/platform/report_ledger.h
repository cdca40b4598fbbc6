/*
 * Supplies a fixed data set, a report layout bound to it, and the file helpers for comparing
 * output with goldens. A test calls defineLedgerFields on its dataset, opens the dataset itself,
 * passes the result of ledgerRows to fillLedger, and only then runs the report from ledgerReport.
 * The field names are the link between these steps: the same string literals occur in the
 * definitions, the fill, the aggregates and the text items, so a rename has to reach them all. The
 * rows contain nothing random or clock-based, so expected values can be worked out from the same
 * vector that filled the dataset.
 */
#pragma once

// A ledger of 300 movements over nested account groups, and the report that
// prints it with group sums, running balances and carried totals; shared by
// the layout tests on memory and on both database backends.

#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"
#include "platform/db/civiltime.h"
#include "platform/report/report.h"
#include "tests/support/testpaths.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <vector>

namespace vexa::testing::report {

namespace rpt = platform::report;

/// One movement; amounts in whole kuruş so the expected sums are exact.
struct LedgerRow
{
    // Unique within the ledger, running from R001 to R300.
    QString kod;
    // The first three characters are the class that the report's outer group breaks on, so
    // "102.03" belongs to class "102".
    QString hesap;
    QDate tarih;
    QString aciklama;
    // Signed: generated values lie between -30000 and 69999, that is -300.00 to 699.99.
    qint64 kurus = 0;
};

// Rows come out account by account with accounts in ascending order, so the rows of each account,
// and of each three-character class, are contiguous. The grouping in ledgerReport relies on this
// order. Changing any formula here changes the sums and texts that goldens are compared with.
inline std::vector<LedgerRow> ledgerRows()
{
    // Groups of uneven sizes, so breaks fall anywhere in a group.
    const char *accounts[] = {"100.01", "100.02", "102.01", "102.02", "102.03", "120.01", "320.01"};
    // The sizes add up to 300, one per entry of accounts. By class they give 78 rows for 100, 137
    // for 102, 52 for 120 and 33 for 320; the account with 3 rows makes a group much shorter than
    // its neighbours.
    const int sizes[] = {61, 17, 44, 3, 90, 52, 33};
    std::vector<LedgerRow> rows;
    int n = 0;
    for (int a = 0; a < 7; ++a) {
        // n runs on across accounts while i restarts, so codes, dates and amounts do not repeat
        // their pattern at an account change.
        for (int i = 0; i < sizes[a]; ++i, ++n) {
            LedgerRow row;
            row.kod = QStringLiteral("R%1").arg(n + 1, 3, 10, QLatin1Char('0'));
            row.hesap = QString::fromLatin1(accounts[a]);
            // Integer division puts three rows on each day: n = 0 to 2 fall on 1 January, and n =
            // 299 falls 99 days later, on 10 April.
            row.tarih = QDate(2026, 1, 1).addDays(n / 3);
            // Long texts come at n = 5, 28, 51 and so on, 13 in all, to give the wrapping column
            // something to wrap. The number in the text is the zero-based n, so row R006 mentions
            // 5.
            row.aciklama = n % 23 == 5 ? QStringLiteral("Çek tahsilatı; müşterinin %1 numaralı çekinin bankaya ciro "
                                                         "edilmesiyle oluşan uzun açıklamalı kayıt")
                                             .arg(n)
                                       : QStringLiteral("Tahsilat %1").arg(n);
            // Spreads amounts over both signs without randomness: n = 0 gives -30000, n = 1 gives
            // 7919 - 30000 = -22081, and n = 13 wraps from 102947 to 2947, giving -27053. Since
            // 7919 shares no factor with 100000, no amount occurs twice in the 300 rows, so
            // minimum and maximum each belong to one row.
            row.kurus = qint64(n) * 7919 % 100000 - 30000;
            rows.push_back(row);
        }
    }
    return rows;
}

// Turns an expected sum into text. Add up in whole kuruş first and convert once here, so that
// rounding from repeated floating-point additions stays out of the expected value.
inline QString money(qint64 kurus)
{
    return platform::DisplayFormatter::formatNumber(double(kurus) / 100.0, QStringLiteral(",0.00"));
}

/// Defines the ledger's fields on a closed dataset.
inline void defineLedgerFields(platform::Dataset &ds)
{
    ds.addField(QStringLiteral("KOD"), platform::FieldType::Text, 10);
    ds.addField(QStringLiteral("HESAP"), platform::FieldType::Text, 20);
    ds.addField(QStringLiteral("TARIH"), platform::FieldType::DateTime);
    ds.addField(QStringLiteral("ACIKLAMA"), platform::FieldType::Text, 200);
    // The same pattern as in money(); change both together or expected and displayed amounts will
    // differ in form.
    ds.addField(QStringLiteral("TUTAR"), platform::FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
}

// Appends and posts one record per row in vector order, without sorting, so the caller's order is
// the order in which groups are formed. The dataset must already have the fields from
// defineLedgerFields and be open for editing.
inline void fillLedger(platform::Dataset &ds, const std::vector<LedgerRow> &rows)
{
    for (const LedgerRow &r : rows) {
        ds.append();
        ds.fieldByName(QStringLiteral("KOD")).setValue(r.kod);
        ds.fieldByName(QStringLiteral("HESAP")).setValue(r.hesap);
        ds.fieldByName(QStringLiteral("TARIH")).setValue(platform::civilDateTime(r.tarih));
        ds.fieldByName(QStringLiteral("ACIKLAMA")).setValue(r.aciklama);
        // The field holds lira as a floating-point number, while the row keeps whole kuruş: -22081
        // is stored as -220.81.
        ds.fieldByName(QStringLiteral("TUTAR")).setValue(double(r.kurus) / 100.0);
        ds.post();
    }
}

/// The ledger book: accounts grouped by class (the code's first three
/// characters, a key callback) and by account (a field); running balance in
/// every row; carried totals at the foot of each page and brought forward at
/// the head of the next.
inline rpt::Report ledgerReport(platform::Dataset &ds)
{
    using rpt::TextContent;
    rpt::Report r;
    r.name = QStringLiteral("Muavin defter");
    // Only the address is kept, so the dataset must outlive the returned report and any copy of
    // it.
    r.dataset = &ds;
    r.setVariable(QStringLiteral("BASLIK"), QStringLiteral("Muavin defter"));
    r.setVariable(QStringLiteral("DONEM"), QDate(2026, 1, 1));

    QFont small(QStringLiteral("Arial"), 8);
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);

    // GENEL has no group or page scope, and one aggregate serves four places: brought forward in
    // the page header, the balance in each detail row, carried in the page footer, and the grand
    // total in the summary. What differs is the moment at which it is read.
    r.addAggregate(QStringLiteral("GENEL"), rpt::AggregateKind::Sum, QStringLiteral("TUTAR"));
    r.addAggregate(QStringLiteral("SAYFA"), rpt::AggregateKind::Sum, QStringLiteral("TUTAR"), rpt::AggregateScope::Page);
    // The last argument is the group's position in the order of the addGroup calls below: 0 is the
    // class, 1 the account. Swapping those calls would attach these sums to the wrong level.
    r.addAggregate(QStringLiteral("SINIF"), rpt::AggregateKind::Sum, QStringLiteral("TUTAR"), rpt::AggregateScope::Group, 0);
    r.addAggregate(QStringLiteral("HESAPTOP"), rpt::AggregateKind::Sum, QStringLiteral("TUTAR"), rpt::AggregateScope::Group, 1);
    r.addAggregate(QStringLiteral("HESAPADET"), rpt::AggregateKind::Count, QString(), rpt::AggregateScope::Group, 1);
    r.addAggregate(QStringLiteral("ADET"), rpt::AggregateKind::Count, QStringLiteral("TUTAR"));
    r.addAggregate(QStringLiteral("EN_AZ"), rpt::AggregateKind::Min, QStringLiteral("TUTAR"));
    r.addAggregate(QStringLiteral("EN_COK"), rpt::AggregateKind::Max, QStringLiteral("TUTAR"));
    r.addAggregate(QStringLiteral("ORTALAMA"), rpt::AggregateKind::Avg, QStringLiteral("TUTAR"));

    r.reportTitle.height = 40;
    {
        // Here and below, a reference returned by an add call is finished with before the next
        // item is added to the same band, so the code does not depend on earlier items staying
        // where they are in memory.
        rpt::TextItem &t = r.reportTitle.addText(QRectF(0, 0, 718, 24), TextContent::variable(QStringLiteral("BASLIK")));
        t.font = QFont(QStringLiteral("Arial"), 14);
        t.font.setBold(true);
        t.color = Qt::blue;
        t.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        t.autoWidth = true;
        rpt::TextItem &d = r.reportTitle.addText(
            QRectF(518, 24, 200, 14), TextContent::variable(QStringLiteral("DONEM")).withPattern(QStringLiteral("Dönem: %1")));
        d.font = small;
        d.alignment = Qt::AlignRight;
    }

    r.pageHeader.height = 34;
    {
        // Spans the amount and balance columns, 418 to 670, in the 16 units above the captions.
        rpt::TextItem &b = r.pageHeader.addText(
            QRectF(418, 0, 252, 16), TextContent::aggregate(QStringLiteral("GENEL")).withPattern(QStringLiteral("Devreden: %1")));
        b.font = bold;
        b.alignment = Qt::AlignRight;
        // Each x is the previous x plus its width, ending at 538 + 132 = 670. The detail band
        // repeats these positions and widths by hand, so a column moved here must be moved there
        // too.
        const struct
        {
            double x;
            double w;
            const char *caption;
            Qt::Alignment align;
        } columns[] = {{0, 50, "Kod", Qt::AlignLeft},       {50, 70, "Tarih", Qt::AlignLeft},
                       {120, 298, "Açıklama", Qt::AlignLeft}, {418, 120, "Tutar", Qt::AlignRight},
                       {538, 132, "Bakiye", Qt::AlignRight}};
        for (const auto &c : columns) {
            rpt::TextItem &t = r.pageHeader.addText(QRectF(c.x, 16, c.w, 18), TextContent::literal(QString::fromUtf8(c.caption)));
            t.font = bold;
            t.alignment = c.align;
            t.background = QColor(0xe0, 0xe0, 0xe0);
            t.frame.lines = rpt::FrameLine::Bottom;
        }
    }

    // The outer group, added first so that it gets index 0. The key is worked out from the current
    // row: "102.01" and "102.03" both yield "102" and stay in one group, while "120.01" starts a
    // new one.
    rpt::Group &sinif = r.addGroup(rpt::GroupKey::byValue(
        [](const platform::Dataset &d) { return QVariant(d.fieldByName(QStringLiteral("HESAP")).asString().left(3)); }));
    sinif.header.height = 20;
    // The lambda captures nothing and reaches the row through the context, so it stays valid after
    // this function returns.
    sinif.header.addText(QRectF(0, 2, 400, 18), TextContent::computed([](const rpt::ReportContext &c) {
                             return QStringLiteral("Hesap sınıfı %1").arg(
                                 c.dataset()->fieldByName(QStringLiteral("HESAP")).asString().left(3));
                         })).font = bold;
    sinif.footer.height = 22;
    {
        rpt::TextItem &t = sinif.footer.addText(
            QRectF(218, 2, 320, 18), TextContent::aggregate(QStringLiteral("SINIF")).withPattern(QStringLiteral("Sınıf toplamı: %1")));
        t.font = bold;
        t.alignment = Qt::AlignRight;
        t.frame.lines = rpt::FrameLine::Top | rpt::FrameLine::Bottom;
    }

    rpt::Group &hesap = r.addGroup(rpt::GroupKey::byField(QStringLiteral("HESAP")));
    hesap.header.height = 18;
    hesap.header.addText(QRectF(10, 0, 300, 18), TextContent::field(QStringLiteral("HESAP")).withPattern(QStringLiteral("Hesap: %1")))
        .font = bold;
    hesap.footer.height = 20;
    {
        // The right edge, 218 + 320 = 538, is that of the amount column, which places the sum
        // under the figures it adds up.
        rpt::TextItem &t = hesap.footer.addText(
            QRectF(218, 0, 320, 18), TextContent::aggregate(QStringLiteral("HESAPTOP")).withPattern(QStringLiteral("Hesap toplamı: %1")));
        t.alignment = Qt::AlignRight;
        t.frame.lines = rpt::FrameLine::Top;
        hesap.footer.addText(QRectF(538, 0, 132, 18),
                             TextContent::aggregate(QStringLiteral("HESAPADET")).withPattern(QStringLiteral("%1 kayıt")))
            .alignment = Qt::AlignRight;
    }

    r.detail.height = 15;
    {
        // The explicit reference return type matters: without it the lambda would return a copy,
        // and the wrap settings for ACIKLAMA could not reach the item held by the band.
        const auto column = [&](double x, double w, TextContent content, Qt::Alignment align) -> rpt::TextItem & {
            rpt::TextItem &t = r.detail.addText(QRectF(x, 0, w, 15), std::move(content));
            t.font = QFont(QStringLiteral("Arial"), 8);
            t.alignment = align;
            return t;
        };
        column(0, 50, TextContent::field(QStringLiteral("KOD")), Qt::AlignLeft);
        column(50, 70, TextContent::field(QStringLiteral("TARIH"), QStringLiteral("dd.MM.yyyy")), Qt::AlignLeft);
        rpt::TextItem &aciklama = column(120, 298, TextContent::field(QStringLiteral("ACIKLAMA")), Qt::AlignLeft);
        aciklama.wordWrap = true;
        aciklama.stretch = true;
        column(418, 120, TextContent::field(QStringLiteral("TUTAR")), Qt::AlignRight);
        // The running balance is the report-wide sum printed in the detail band, not a field of
        // the dataset.
        column(538, 132, TextContent::aggregate(QStringLiteral("GENEL")), Qt::AlignRight);
    }

    r.summary.height = 60;
    {
        // Four lines of 15 units fill the summary height of 60 exactly; another line needs a
        // taller band.
        const auto line = [&](double y, const QString &name, const char *pattern) {
            rpt::TextItem &t = r.summary.addText(QRectF(218, y, 452, 15),
                                                 TextContent::aggregate(name).withPattern(QString::fromUtf8(pattern)));
            t.font = bold;
            t.alignment = Qt::AlignRight;
        };
        line(0, QStringLiteral("GENEL"), "Genel toplam: %1");
        line(15, QStringLiteral("ADET"), "Kayıt sayısı: %1");
        line(30, QStringLiteral("EN_AZ"), "En küçük: %1");
        line(45, QStringLiteral("EN_COK"), "En büyük: %1");
        r.summary.addText(QRectF(0, 0, 200, 15), TextContent::aggregate(QStringLiteral("ORTALAMA"), QStringLiteral(",0.00"))
                                                     .withPattern(QStringLiteral("Ortalama: %1")))
            .font = small;
        r.summary.addLine(QLineF(218, 0, 670, 0), 1.5);
    }

    r.pageFooter.height = 34;
    {
        // The carried total only where a page follows.
        rpt::TextItem &nakli = r.pageFooter.addText(QRectF(418, 0, 252, 16), TextContent::computed([](const rpt::ReportContext &c) {
            if (c.atReportEnd())
                return QString();
            // A computed text supplies its own formatting, hence the explicit pattern, which
            // matches the one used for TUTAR.
            return QStringLiteral("Nakli yekün: %1")
                .arg(platform::DisplayFormatter::formatNumber(c.aggregate(QStringLiteral("GENEL")).toDouble(),
                                                              QStringLiteral(",0.00")));
        }));
        nakli.font = bold;
        nakli.alignment = Qt::AlignRight;
        // Page scope makes this the sum of one page's rows, unlike the carried total beside it,
        // which runs on from the report's start.
        rpt::TextItem &sayfa = r.pageFooter.addText(
            QRectF(0, 0, 300, 16), TextContent::aggregate(QStringLiteral("SAYFA")).withPattern(QStringLiteral("Sayfa toplamı: %1")));
        sayfa.font = small;
        rpt::TextItem &no = r.pageFooter.addText(QRectF(0, 16, 670, 16),
                                                 TextContent::pageNumber(QStringLiteral("Sayfa %1 / %2")));
        no.font = small;
        no.alignment = Qt::AlignHCenter;
        r.pageFooter.addLine(QLineF(0, 0, 670, 0), 0.5, Qt::gray);
    }
    return r;
}

/// The folder of the report goldens, beside this file.
inline QString goldenDir()
{
    return vexa::testing::testPath("sourceRoot", u"tests/platform/golden/report");
}

// Decodes the whole file as UTF-8. It is opened without text mode, so line endings are compared as
// stored. A file that cannot be opened yields an empty string, not an error, and the caller sees
// it as a mismatch with any non-empty output.
inline QString readGolden(const QString &name)
{
    QFile file(goldenDir() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

/// Leaves `actual` beside the test program, to replace a golden file when a
/// change is meant; returns where.
inline QString writeActual(const QString &name, const QByteArray &actual)
{
    // The relative name is resolved against the process's current directory, and the absolute form
    // lets a failure message show where to look.
    const QString path = QFileInfo(QStringLiteral("report-actual-") + name).absoluteFilePath();
    QFile file(path);
    // Replaces the content left by an earlier run. The bytes are written unchanged, so they must
    // be UTF-8 if readGolden is to read them back as a golden.
    if (file.open(QIODevice::WriteOnly))
        file.write(actual);
    return path;
}

} // namespace vexa::testing::report
