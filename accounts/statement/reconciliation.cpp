/*
 * Runs one query for the account cards and their balances, turns its rows into letters, words a
 * letter as paragraphs and sets those on pages. The rows share one copy of the own firm's data,
 * filled in before the loop. During layout, letterPages asks letterText for the paragraphs by
 * number, so the wording and the positions on the page are tied together by index. The letters
 * passed in must stay alive until the layout has returned.
 */
#include "accounts/statement/reconciliation.h"

#include "accounts/balances/accountbalance.h"
#include "accounts/statement/statementmovements.h"
#include "accounts/statement/statementoptions.h"
#include "core/connection/connection.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

namespace vexa::accounts {

using platform::SqlCondition;
namespace rpt = platform::report;

// The LEFT JOIN keeps cards without movements, whose BAKIYE comes back null. The balance has no
// lower date: `from` is carried into the letter but doesn't narrow the sum, as movementBounds only
// tests the period's end.
QList<ReconciliationLetter> reconciliationLetters(core::Session &session, const StatementOptions &options)
{
    // This condition names the aliases C and K, so it fits only inside the subquery; the one for
    // the cards names L and belongs to the outer SELECT. The rights filter is needed in both, once
    // per alias.
    const SqlCondition moved = coveredMovements(session, options);
    SqlCondition cards = core::YetkiKoduFiltre(session, QStringLiteral("L"));
    // The code range is applied again to the cards, because the LEFT JOIN would otherwise return
    // cards outside it with no balance. The parameters have names of their own, as the EKSTRE_
    // ones are bound in the same query.
    if (!options.codeFrom.trimmed().isEmpty())
        cards = cards && SqlCondition(QStringLiteral("L.KODU >= :MUTABAKAT_KOD1"), {{QStringLiteral("MUTABAKAT_KOD1"), options.codeFrom.trimmed()}});
    if (!options.codeTo.trimmed().isEmpty())
        cards = cards && SqlCondition(QStringLiteral("L.KODU <= :MUTABAKAT_KOD2"), {{QStringLiteral("MUTABAKAT_KOD2"), options.codeTo.trimmed()}});
    // 'A' amounts add and 'B' amounts subtract: 1000 in A and 2250 in B give -1250. Both
    // conditions go in with one arg() call, so a percent sign in the first text can't be taken for
    // the second place. The SQL has no WHERE of its own; where() has to bring it.
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT L.KODU, L.FIRMA, L.FAX, L.EMAIL, B.BAKIYE FROM KART L LEFT JOIN "
                                     "(SELECT C.KODU, SUM(CASE WHEN C.BA = 'A' THEN C.TUTARTL WHEN C.BA = 'B' THEN -C.TUTARTL "
                                     "ELSE 0 END) AS BAKIYE FROM CARIHAR C JOIN KART K ON K.KODU = C.KODU%1 GROUP BY C.KODU) B "
                                     "ON B.KODU = L.KODU%2 ORDER BY L.KODU")
                          .arg(moved.where(), cards.where()));
    q.bind(moved.params()).bind(cards.params()).exec();

    // The period and the sender's data are the same for the whole run, so they are read once here
    // and copied into each row's letter.
    ReconciliationLetter own;
    own.BTARIH1 = options.from;
    own.BTARIH2 = options.to;
    own.GONDEREN = core::ServisAlanOku(session, QStringLiteral("FIRMAADI"));
    own.FIRTEL = core::ServisAlanOku(session, QStringLiteral("FIRTEL"));
    own.FIRFAX = core::ServisAlanOku(session, QStringLiteral("FIRFAX"));
    own.FIREMAIL = core::ServisAlanOku(session, QStringLiteral("FIREMAIL"));
    const core::Formats &formats = session.slot<core::Formats>();

    QList<ReconciliationLetter> letters;
    while (q.next()) {
        ReconciliationLetter l = own;
        l.KODU = q.text(QStringLiteral("KODU"));
        l.FIRMA = q.text(QStringLiteral("FIRMA"));
        l.FAXNO = q.text(QStringLiteral("FAX"));
        l.EMAIL = q.text(QStringLiteral("EMAIL"));
        const ShownBalance balance = shownBalance(q.number(QStringLiteral("BAKIYE")), formats.CarDec);
        // The amount has lost its sign, so the direction is told only by BORCALACAK: -1250 reads
        // "1.250,00" plus the currency here.
        l.XBAKIYE = balance.amount + QLatin1Char(' ') + formats.DovKod1;
        l.BORCALACAK = balance.owes ? QStringLiteral("borcunuz") : QStringLiteral("alacağınız");
        letters << l;
    }
    return letters;
}

// The order is a contract with letterPages, which fetches paragraph i for the position tops[i].
// The first eight entries are the letter, the last four the reply that the account fills in and
// returns. A paragraph added or moved here needs the same change in tops.
QStringList letterText(const ReconciliationLetter &l, const QDate &printed)
{
    const QString end = l.BTARIH2.toString(QStringLiteral("dd.MM.yyyy"));
    return {
        QStringLiteral("Sayın ") + l.FIRMA,
        QStringLiteral("Muhasebe departmanının dikkatine"),
        QStringLiteral("Fax No: ") + l.FAXNO,
        printed.toString(QStringLiteral("dd.MM.yyyy")),
        QStringLiteral("Şirketimizde bulunan cari hesabınızda %1 tarihinde %2 %3 bulunmaktadır.").arg(end, l.XBAKIYE, l.BORCALACAK),
        QStringLiteral("Mutabakatınızın bildirilmesini rica ederiz."),
        QStringLiteral("Saygılarımızla.\n") + l.GONDEREN,
        QStringLiteral("NOT:\n1. Hata ve unutma müstesnadır.\n"
                       "2. Mutabık olmadığınız takdirde hesap ekstrenizi göndermenizi rica ederiz.\n"
                       "3. Bu formun kaşeli ve imzalı olarak tarafımıza iletilmesini rica ederiz."),
        QStringLiteral("Kayıtlarımızda %1 tarihi itibari ile   ............................................. "
                       "borcunuz/alacağınız bulunmaktadır.")
            .arg(end),
        QStringLiteral("Mutabık olduğumuzu/olmadığımızı bildiririz."),
        QStringLiteral("Kaşe / İmza"),
        QStringLiteral("Telefon : %1    Fax : %2    e-Mail : %3").arg(l.FIRTEL, l.FIRFAX, l.FIREMAIL),
    };
}

// Each letter becomes one dataset row holding its index N, and a group on N prints it as a group
// header. The text callbacks keep a reference to `letters`, and the report points at the local
// `rows`, so layout has to finish before this returns.
rpt::PageModel letterPages(const QList<ReconciliationLetter> &letters, const QDate &printed)
{
    // The dataset only walks the letters; their texts come from the rows.
    platform::MemoryDataset rows;
    rows.addField(QStringLiteral("N"), platform::FieldType::Integer);
    rows.open();
    for (int i = 0; i < letters.size(); ++i) {
        rows.append();
        rows.fieldByName(QStringLiteral("N")).setValue(i);
        rows.post();
    }
    rows.first();

    rpt::Report r;
    r.name = QStringLiteral("Mutabakat Formu");
    r.dataset = &rows;
    const double width = r.page.printableWidth();
    // N differs on each row, so each row opens a new group and, with startOnNewPage, a new page.
    rpt::Group &letter = r.addGroup(rpt::GroupKey::byField(QStringLiteral("N")));
    letter.startOnNewPage = true;
    // Where each paragraph starts, and the gaps that part the letter from its reply.
    const double tops[] = {0, 18, 36, 54, 100, 150, 175, 230, 330, 360, 420, 520};
    const int paragraphs = int(std::size(tops));
    for (int i = 0; i < paragraphs; ++i) {
        // A paragraph's box reaches down to the next one's start: number 4 runs from 100 to 150.
        // The last has no successor and gets 20, ending at 520 + 20 = 540, the header's height
        // below.
        rpt::TextItem &t = letter.header.addText(
            QRectF(0, tops[i], width, i + 1 < paragraphs ? tops[i + 1] - tops[i] : 20),
            rpt::TextContent::computed([&letters, printed, i](const rpt::ReportContext &c) {
                const int n = int(c.dataset()->fieldByName(QStringLiteral("N")).value().toInt());
                return letterText(letters.at(n), printed).value(i);
            }));
        t.wordWrap = true;
        if (i == 3)
            t.alignment = Qt::AlignRight | Qt::AlignTop;
        if (i == 0)
            t.font.setBold(true);
    }
    // Divides the letter from the reply, whose first paragraph starts at 330.
    letter.header.addLine(QLineF(0, 320, width, 320));
    letter.header.height = 540;
    // The whole letter stands in the group header, so the detail band must take no room.
    r.detail.height = 0;
    return rpt::layoutReport(r);
}

} // namespace vexa::accounts
