/*
 * Reads projects together with their activities and lays them out as a printable list grouped by
 * project. The statement of activityListProjects is nested as the project side of the join in
 * activityListPages, so the list and its printout share one filter and one record limit. The page
 * builder runs the joined query, counts the projects in it, describes the bands and hands them to
 * layoutReport. projectActivities stands apart and reads the activities of a single project.
 */
#include "quotations/projects/projectactivities.h"

#include "quotations/projects/projectfigures.h"

#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportcontext.h"
#include "platform/report/reportlayout.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace vexa::quotations::projects {

using namespace platform::report;

namespace {

} // namespace

// The order is set again outside because SQL does not promise to keep the order of a derived
// table. Only the text is wrapped: the parameters stay those of projectFiguresStatement, so its
// placeholders must remain in the inner query.
framework::SqlStatement activityListProjects(core::Session &session, const platform::SqlCondition &where,
                                             std::optional<int> maxRecords)
{
    framework::SqlStatement projects = projectFiguresStatement(session, where, maxRecords);
    projects.sql = u"SELECT TEKPROJE.*, TEKPROJE.FIRMA AS FIRMA_ISMI, TEKPROJE.FIRMA AS XFIRMA FROM ("_s + projects.sql
                   + u") TEKPROJE ORDER BY PRJNO"_s;
    return projects;
}

// The COALESCE test matters when prjNo is 0: the equality alone would then gather the activities
// stored with PRJNO 0. GORUSNO settles the order of activities with the same TARIH.
framework::SqlStatement projectActivities(double prjNo)
{
    return {u"SELECT GORUSMELER.*, (SELECT ADSOYAD FROM PERS X WHERE X.PKODU = GORUSMELER.GORUSEN) AS ADSOYAD "
            "FROM GORUSMELER WHERE PRJNO = :PRJNO AND COALESCE(PRJNO, 0) <> 0 ORDER BY TARIH DESC, GORUSNO DESC"_s,
            {{u"PRJNO"_s, prjNo}}};
}

PageModel activityListPages(core::Session &session, const QString &title, const platform::SqlCondition &where,
                            std::optional<int> maxRecords)
{
    // The projects with their activities, one row per activity (one row
    // without for a project that has none), grouped by project.
    const framework::SqlStatement projects = activityListProjects(session, where, maxRecords);
    // The record limit sits inside the project query, before the join, so a limit of 10 means ten
    // projects with all their activities, not ten rows.
    platform::QueryDataset rows(session.DBConn);
    rows.setSql(u"SELECT P.PRJKOD, P.PRJNO, P.PRJYONET, P.KODU, P.ISYUZDE, G.GORUSNO, G.TARIH, G.GORUSEN, G.GORUSULEN, "
                "G.HANGI_YOLLA, G.AKTIVITE, G.PAZDURUM, G.ACIKLAMA FROM ("_s
                    + projects.sql
                    + u") P LEFT JOIN GORUSMELER G ON G.PRJNO = P.PRJNO AND COALESCE(G.PRJNO, 0) <> 0 "
                      "ORDER BY P.PRJNO, G.TARIH DESC, G.GORUSNO DESC"_s,
                projects.params);
    rows.open();
    int projectCount = 0;
    // The rows are ordered by PRJNO, so a change of number marks a new project: 5, 5, 7 counts
    // two. The invalid starting value makes the first row count as well.
    QVariant last;
    for (rows.first(); !rows.eof(); rows.next())
        if (const QVariant p = rows.fieldByName(u"PRJNO"_s).value(); p != last) {
            ++projectCount;
            last = p;
        }

    Report r;
    r.name = title;
    // The report holds only the address of this local dataset, so the layout has to run before the
    // function returns.
    r.dataset = &rows;
    r.setVariable(u"baslikk"_s, title);
    r.pageHeader.height = 40;
    r.pageHeader.addText(QRectF(0, 0, 200, 16), TextContent::date(QDateTime::currentDateTime(), u"dd.MM.yyyy HH:mm"_s));
    TextItem &heading = r.pageHeader.addText(QRectF(150, 0, 418, 20), TextContent::variable(u"baslikk"_s));
    heading.font.setBold(true);
    heading.alignment = Qt::AlignHCenter;
    r.pageHeader.addText(QRectF(568, 0, 150, 16), TextContent::pageNumber(u"Sayfa No : %1"_s)).alignment = Qt::AlignRight;

    Group &project = r.addGroup(GroupKey::byField(u"PRJNO"_s));
    project.header.height = 58;
    const struct
    {
        const char16_t *caption;
        const char16_t *field;
        double x;
    } heads[] = {{u"Proje Kodu", u"PRJKOD", 0},        {u"Proje No", u"PRJNO", 250},
                 {u"Proje Yöneticisi", u"PRJYONET", 400}, {u"C.H. Kodu", u"KODU", 0},
                 {u"Prj Tamam Yüzde", u"ISYUZDE", 250}};
    for (std::size_t i = 0; i < std::size(heads); ++i) {
        // The first three captions share the upper line, the other two stand 18 below it.
        const double y = i < 3 ? 0 : 18;
        TextItem &caption = project.header.addText(QRectF(heads[i].x, y, 95, 16), TextContent::literal(QString::fromUtf16(heads[i].caption)));
        caption.font.setBold(true);
        project.header.addText(QRectF(heads[i].x + 97, y, 150, 16),
                               TextContent::field(QString::fromUtf16(heads[i].field), i == 1 ? u"0"_s : QString()));
    }
    const struct
    {
        const char16_t *caption;
        const char16_t *field;
        double width;
    } columns[] = {{u"Tarih", u"TARIH", 70},        {u"Görüşen", u"GORUSEN", 70},  {u"Görüşülen", u"GORUSULEN", 90},
                   {u"İrtibat", u"HANGI_YOLLA", 70}, {u"Aktivite", u"AKTIVITE", 70}, {u"Paz. Durumu", u"PAZDURUM", 80},
                   {u"Açıklama", u"ACIKLAMA", 268}};
    r.detail.height = 16;
    // A project without activities still has one joined row, with a null GORUSNO; skipping it
    // leaves just the project's header.
    r.detail.printWhen = [](const ReportContext &c) {
        return c.dataset() && !c.dataset()->fieldByName(u"GORUSNO"_s).isNull();
    };
    double x = 0;
    // The widths add up to 718, which is also the right edge of the page header (568 + 150). Head
    // and value use the same x so that they line up. The test x == 0 gives the date format to
    // TARIH, which must therefore stay the first column.
    for (const auto &c : columns) {
        TextItem &head = project.header.addText(QRectF(x, 40, c.width, 16), TextContent::literal(QString::fromUtf16(c.caption)));
        head.font.setBold(true);
        head.frame.lines = FrameLine::Bottom;
        r.detail.addText(QRectF(x, 0, c.width, 16),
                         TextContent::field(QString::fromUtf16(c.field), x == 0 ? u"dd.MM.yyyy"_s : QString()));
        x += c.width;
    }
    r.summary.height = 20;
    r.summary.addText(QRectF(0, 2, 300, 16), TextContent::literal(u"Listelenen Kayıt : %1"_s.arg(projectCount)));
    return layoutReport(r);
}

} // namespace vexa::quotations::projects
