/*
 * Loads one stored voucher into two datasets for printing. The constructor fixes the header query
 * and the fields of the line dataset; read() may then be called repeatedly, each time with another
 * voucher. A read collects the stored lines, derives main-account lines from them if the
 * parameters ask for it, sorts both kinds together and only then fills `qmhfish`. The main-account
 * lines are ordinary copies of stored lines with a few fields replaced, so they carry the SATIRNO
 * that places them beside their source.
 */
#include "ledger/vouchers/voucherprint.h"

#include "core/session/session.h"
#include "ledger/ledgerparameters.h"
#include "platform/data/field.h"
#include "platform/db/query.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

/// One print line before it goes into the dataset.
struct PrintLine
{
    double REFNO = 0;
    double SATIRNO = 0;
    QString HESAPKODU;
    QString XHESAPKODU;
    QString HESAPADI;
    QString ACIKLAMA;
    QString DOVKOD;
    double DOVKUR = 0;
    double BORC = 0;
    double ALACAK = 0;
    double BORCTL = 0;
    double ALACAKTL = 0;
    QString BA;
    QString MASMERKOD;
    QVariant BELGETARIH;
    QString BELGENO;
    /// The line's main account and its name.
    QString main;
    QString mainName;

    // Whatever is neither blank nor "0" counts as credit: "1" does, " 0 " does not.
    bool credit() const { return BA.trimmed() != u"0" && !BA.trimmed().isEmpty(); }
    // The two blanks also take part in the sort by XHESAPKODU: at equal SATIRNO a credit line
    // comes before a debit line, since a blank sorts ahead of digits and letters.
    QString under(const QString &account) const { return credit() ? u"  "_s + account : account; }
};

} // namespace

VoucherPrint::VoucherPrint(core::Session &session)
    : qmhfism(session.DBConn)
    , m_session(session)
{
    // The 0 is a starting value only; read() sets the real FISNO before it opens the query.
    qmhfism.setSql(u"SELECT M.*, F.FISKOD AS XFISTURU FROM MHFISM M "
                   "LEFT OUTER JOIN STKFISTIP F ON F.FISNO = M.FISTURU WHERE M.FISNO = :FISNO"_s,
                   {{u"FISNO"_s, 0}});
    using platform::FieldType;
    for (const char *name : {"HESAPKODU", "XHESAPKODU", "HESAPADI", "DOVKOD", "BA", "MASMERKOD", "BELGENO"})
        qmhfish.addField(QLatin1String(name), FieldType::Text, 120);
    qmhfish.addField(u"ACIKLAMA"_s, FieldType::Text, 255);
    for (const char *name : {"REFNO", "SATIRNO", "DOVKUR", "BORC", "ALACAK", "BORCTL", "ALACAKTL"})
        qmhfish.addField(QLatin1String(name), FieldType::Float);
    qmhfish.addField(u"BELGETARIH"_s, FieldType::DateTime);
}

void VoucherPrint::read(double fisNo)
{
    qmhfism.setParams({{u"FISNO"_s, fisNo}});
    // An open dataset still holds the previous voucher's row, so after the parameter changes it
    // has to be run again.
    if (qmhfism.isActive())
        qmhfism.refresh();
    else
        qmhfism.open();

    // The outer joins keep a line whose account or main account is missing; an inner join would
    // drop it from the print without notice.
    platform::Query q(m_session.DBConn,
                      u"SELECT H.*, V.HESAPADI AS XHESAPADI, V.ANAHESAPKODU AS XANAHESAP, A.HESAPADI AS XANAHESAPADI "
                      "FROM MHFISH H LEFT JOIN MHHESAPPLANVIEW V ON V.HESAPKODU = H.HESAPKODU "
                      "LEFT JOIN MHHESAPPLAN A ON A.HESAPKODU = V.ANAHESAPKODU "
                      "WHERE H.FISNO = :FISNO ORDER BY H.SATIRNO, H.REFNO"_s);
    q.exec({{u"FISNO"_s, fisNo}});
    QList<PrintLine> lines;
    while (q.next()) {
        PrintLine l;
        l.REFNO = q.number(u"REFNO"_s);
        l.SATIRNO = q.number(u"SATIRNO"_s);
        l.HESAPKODU = q.text(u"HESAPKODU"_s);
        l.HESAPADI = q.text(u"XHESAPADI"_s);
        l.ACIKLAMA = q.text(u"ACIKLAMA"_s);
        l.DOVKOD = q.text(u"DOVKOD"_s);
        l.DOVKUR = q.number(u"DOVKUR"_s);
        l.BORC = q.number(u"BORC"_s);
        l.ALACAK = q.number(u"ALACAK"_s);
        l.BORCTL = q.number(u"BORCTL"_s);
        l.ALACAKTL = q.number(u"ALACAKTL"_s);
        l.BA = q.text(u"BA"_s);
        l.MASMERKOD = q.text(u"MASMERKOD"_s);
        l.BELGETARIH = q.value(u"BELGETARIH"_s);
        l.BELGENO = q.text(u"BELGENO"_s);
        // An account missing from the chart stands under the part before its first dot.
        l.main = q.text(u"XANAHESAP"_s);
        // "120.01.005" gives "120", and a code without a dot stands as its own main account. The
        // name is not looked up for this part.
        if (l.main.isEmpty())
            l.main = l.HESAPKODU.section(u'.', 0, 0);
        l.mainName = q.text(u"XANAHESAPADI"_s);
        l.XHESAPKODU = l.under(l.HESAPKODU);
        lines << l;
    }
    q.finish();

    QList<PrintLine> printed;
    // Without this parameter `printed` receives nothing but the stored lines.
    if (parameters::PrintUnderMainAccounts.read(m_session)) {
        const bool grouped = parameters::PrintMainAccountGroups.read(m_session);
        // Per side and main account: its sums, and the line with the
        // smallest key, on whose place the group's line stands.
        struct Group
        {
            // Optional, so that the first line sets the minimum; a plain 0 would stay below every
            // positive key and no line would ever match it.
            std::optional<double> REFNO;
            double BORCTL = 0;
            double ALACAKTL = 0;
        };
        QHash<QString, Group> groups;
        // The side is one leading character, so debit and credit of one account never share a
        // group: "120" is keyed "0120" on debit and "1120" on credit. Upper case joins codes that
        // differ only in case.
        const auto groupOf = [](const PrintLine &l) { return (l.credit() ? u"1"_s : u"0"_s) + l.main.toUpper(); };
        for (const PrintLine &l : std::as_const(lines)) {
            Group &group = groups[groupOf(l)];
            group.REFNO = std::min(group.REFNO.value_or(l.REFNO), l.REFNO);
            group.BORCTL += l.BORCTL;
            group.ALACAKTL += l.ALACAKTL;
        }
        // A second pass is needed because a group's sums and smallest key are known only after
        // every line has been seen.
        for (const PrintLine &l : std::as_const(lines)) {
            PrintLine main = l;
            main.XHESAPKODU = l.under(l.main);
            main.HESAPADI = l.mainName;
            if (grouped) {
                const Group group = groups.value(groupOf(l));
                if (group.REFNO != l.REFNO)
                    continue;
                // BORC and ALACAK are not summed per group, so the copy's own amounts are cleared
                // rather than shown beside the group's totals. The remaining fields, such as
                // ACIKLAMA and BELGENO, stay those of the line copied.
                main.BORC = main.ALACAK = 0;
                main.BORCTL = group.BORCTL;
                main.ALACAKTL = group.ALACAKTL;
            }
            printed << main;
        }
    }
    // Main-account lines are already in the list, and the stable sort keeps them ahead of a stored
    // line with the same SATIRNO and XHESAPKODU, as when a line is booked on the main account
    // itself.
    printed << lines;
    std::stable_sort(printed.begin(), printed.end(), [](const PrintLine &a, const PrintLine &b) {
        if (a.SATIRNO != b.SATIRNO)
            return a.SATIRNO < b.SATIRNO;
        // At one SATIRNO the shorter code comes first, so "120" stands above "120.01".
        return a.XHESAPKODU.compare(b.XHESAPKODU, Qt::CaseInsensitive) < 0;
    });

    qmhfish.close();
    qmhfish.open();
    const auto set = [this](const char *name, const QVariant &value) {
        qmhfish.fieldByName(QLatin1String(name)).setValue(value);
    };
    for (const PrintLine &l : std::as_const(printed)) {
        qmhfish.append();
        set("REFNO", l.REFNO);
        set("SATIRNO", l.SATIRNO);
        set("HESAPKODU", l.HESAPKODU);
        set("XHESAPKODU", l.XHESAPKODU);
        set("HESAPADI", l.HESAPADI);
        set("ACIKLAMA", l.ACIKLAMA);
        set("DOVKOD", l.DOVKOD);
        set("DOVKUR", l.DOVKUR);
        set("BORC", l.BORC);
        set("ALACAK", l.ALACAK);
        set("BORCTL", l.BORCTL);
        set("ALACAKTL", l.ALACAKTL);
        set("BA", l.BA);
        set("MASMERKOD", l.MASMERKOD);
        set("BELGETARIH", l.BELGETARIH);
        set("BELGENO", l.BELGENO);
        qmhfish.post();
    }
    qmhfish.first();
}

} // namespace vexa::ledger
