#include "printing/engine/designlanguage.h"

#include "core/checks/accountbalance.h"
#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/amountwords.h"
#include "core/text/textroutines.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "printing/engine/discounttally.h"
#include "printing/engine/printnumbers.h"
#include "printing/engine/textslices.h"
#include "printing/text/rtfreader.h"
#include "treasury/rates/rates.h"

#include <QTime>
#include <algorithm>

namespace vexa::printing {

using platform::Dataset;
using platform::Field;
using platform::FieldType;
using platform::SqlCondition;

namespace {

// The sections a word belongs to.
constexpr int InLine = 1 << int(DesignSection::Line);
constexpr int InEveryPage = 1 << int(DesignSection::EveryPage);
constexpr int InClosing = 1 << int(DesignSection::Closing);
constexpr int InCarryOver = 1 << int(DesignSection::CarryOver);
constexpr int InPage = InEveryPage | InClosing;

enum class Needs { Dataset, Nothing };

/// One evaluation: the language, the context and the item.
struct Evaluation
{
    DesignLanguage &language;
    const DesignContext &c;
    const QString &item;

    Dataset &rowSet() const { return *c.row; }
    Dataset &lineSet() const
    {
        if (!c.line)
            throw platform::UserError(QStringLiteral("%1: belgenin satırları yok.").arg(item));
        return *c.line;
    }
    Dataset &masterSet() const
    {
        if (!c.master)
            throw platform::UserError(QStringLiteral("%1: belgenin başlığı yok.").arg(item));
        return *c.master;
    }
    Field &field(Dataset &set, const QString &name) const
    {
        Field *f = set.findField(name.trimmed());
        if (!f)
            throw platform::UserError(
                QStringLiteral("%1 içinde %2 alanı yok (%3).").arg(c.rowName.isEmpty() ? QStringLiteral("Veri") : c.rowName, name, item));
        return *f;
    }
    double number(Dataset &set, const QString &name) const { return field(set, name).asFloat(); }
    DesignValue amount(double value) const { return {designNumber(value, c.GETDEC), true}; }
    /// The text functions read the line's field in line rows, the row's elsewhere.
    Dataset &textSet() const { return c.section == DesignSection::Line ? lineSet() : rowSet(); }
};

using Evaluate = DesignValue (*)(const Evaluation &e, const QStringList &args);

struct Word
{
    const char *name;
    int sections;
    Needs needs;
    /// Arguments split at ";" (the arithmetic ones) or ",".
    QChar separator;
    /// Whether the arguments are trimmed.
    bool trimmed;
    Evaluate evaluate;
};

bool isFunction(const Word &w)
{
    return QLatin1String(w.name).endsWith(QLatin1Char('('));
}

bool matches(const Word &w, const QString &item)
{
    const QLatin1String name(w.name);
    return isFunction(w) ? item.startsWith(name, Qt::CaseInsensitive) && item.size() > name.size()
                         : item.compare(name, Qt::CaseInsensitive) == 0;
}

QStringList argumentsOf(const Word &w, const QString &item)
{
    if (!isFunction(w))
        return {};
    const qsizetype start = qsizetype(qstrlen(w.name));
    QStringList args = item.mid(start, item.size() - start - 1).split(w.separator);
    if (w.trimmed)
        for (QString &a : args)
            a = a.trimmed();
    return args;
}

const QString &arg(const QStringList &args, int i, const QString &item)
{
    if (i >= args.size())
        throw platform::UserError(QStringLiteral("%1: eksik bilgi.").arg(item));
    return args[i];
}

QString quotedText(const QString &text)
{
    return text.mid(1, text.size() - 2);
}

bool isQuoted(const QString &text)
{
    return text.startsWith(QLatin1Char('"')) || text.startsWith(QLatin1Char('\''));
}

/// A stored note or description as plain text.
QString plainField(const Evaluation &e, Dataset &set, const QString &name, bool always)
{
    const QString text = e.field(set, name).asString();
    return always || name.compare(QLatin1String("STOKACIK"), Qt::CaseInsensitive) == 0 ? rtfToPlainText(text) : text;
}

QString balanceText(const Evaluation &e, double balance)
{
    const core::ShownBalance shown = core::shownBalance(balance, std::clamp(e.c.GETDEC, 0, 20));
    const QString text = (shown.owes ? QStringLiteral("(B)") : QStringLiteral("(A)")) + QLatin1Char(' ') + shown.amount
                         + QLatin1Char(' ') + e.language.session().slot<core::Formats>().DovKod1;
    // Right-aligned with at least one blank in front, or nothing.
    return e.c.BOY > text.size() ? core::IkiYanaYasla(e.c.BOY, QString(), text) : QString();
}

DesignValue balanceBefore(const Evaluation &e, bool withSubtotal)
{
    Dataset &m = e.masterSet();
    double b = core::localBalance(e.language.session(), e.field(m, QStringLiteral("KODU")).asString());
    // The local total: GENTOPC is in the document's currency.
    const double total = e.field(m, QStringLiteral("GENTOP")).asFloat();
    b += e.field(m, QStringLiteral("GC")).asString().trimmed() == QLatin1String("C") ? total : -total;
    if (withSubtotal)
        b += e.field(m, QStringLiteral("ARATUTAR")).asFloat();
    return {balanceText(e, b)};
}

DesignValue rate(const Evaluation &e, const QString &sessionCode, const char *fixedCode)
{
    const QString code = e.c.section == DesignSection::Closing ? QLatin1String(fixedCode) : sessionCode;
    const QDate day = e.field(e.masterSet(), QStringLiteral("TARIH")).asDateTime().date();
    return {designNumber(treasury::KurAl(e.language.session(), code, day), e.c.GETDEC)};
}

DesignValue inWords(const Evaluation &e, const QStringList &args, QString (*words)(double, core::AmountUnit))
{
    return {words(e.number(e.rowSet(), arg(args, 0, e.item)), core::AmountUnit::Write)};
}

DesignValue divide(const Evaluation &e, double a, double b)
{
    if (b == 0)
        throw platform::UserError(QStringLiteral("%1: sıfıra bölünemez.").arg(e.item));
    return e.amount(a / b);
}

/// The text of a field as every-page rows print it: numbers formatted, the
/// empty date as nothing.
DesignValue fieldValue(const Evaluation &e, Dataset &set, const QString &name)
{
    const Field &f = e.field(set, name);
    if (f.type() == FieldType::Float || f.type() == FieldType::Integer)
        return e.amount(f.asFloat());
    const QString text = f.asString();
    return {text == QLatin1String("30.12.1899") ? QString() : text};
}

DesignValue carried(const Evaluation &e, int sum, bool brought)
{
    const CarryOverSums *s = e.c.sums;
    if (!s || s->pages < 2 || (brought ? s->page == 1 : s->page == s->pages))
        return {};
    const QString amount = designNumber(brought ? s->broughtForward[sum] : s->running[sum], e.c.GETDEC);
    const QString label = brought ? QStringLiteral("NAKLİ YEKÜN  : ") : QStringLiteral("ARA TOPLAM   : ");
    return {label + QString(qMax(0, e.c.BOY - 15 - int(amount.size())), QLatin1Char(' ')) + amount};
}

const QString Stokkod = QStringLiteral("STOKKOD");
const QString Sisno = QStringLiteral("SISNO");

const Word Vocabulary[] = {
    {"DETSIRA", InLine, Needs::Dataset, {}, false,
     [](const Evaluation &e, const QStringList &) { return e.amount(e.c.lineNumber); }},
    {"DETSAYI", InLine | InPage, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return e.amount(e.c.line ? e.c.line->recordCount() : 0); }},
    {"CARP(", InLine | InPage, Needs::Dataset, QLatin1Char(';'), false,
     [](const Evaluation &e, const QStringList &a) {
         return e.amount(e.number(e.rowSet(), arg(a, 0, e.item)) * designConstant(arg(a, 1, e.item), e.item));
     }},
    {"CARPDB(", InLine | InPage, Needs::Dataset, QLatin1Char(';'), false,
     [](const Evaluation &e, const QStringList &a) {
         return e.amount(e.number(e.rowSet(), arg(a, 0, e.item)) * e.number(e.rowSet(), arg(a, 1, e.item)));
     }},
    {"BOLDB(", InLine | InPage, Needs::Dataset, QLatin1Char(';'), false,
     [](const Evaluation &e, const QStringList &a) {
         return divide(e, e.number(e.rowSet(), arg(a, 0, e.item)), e.number(e.rowSet(), arg(a, 1, e.item)));
     }},
    {"BOLDBKUR(", InLine, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) {
         const double kur = e.number(e.lineSet(), QStringLiteral("DOVKUR"));
         return e.amount(e.number(e.rowSet(), arg(a, 0, e.item)) / (kur == 0 ? 1 : kur));
     }},
    {"TOPLA(", InLine | InPage, Needs::Dataset, QLatin1Char(';'), false,
     [](const Evaluation &e, const QStringList &a) {
         return e.amount(e.number(e.rowSet(), arg(a, 0, e.item)) + e.number(e.rowSet(), arg(a, 1, e.item)));
     }},
    {"SUBSTR(", InLine | InPage, Needs::Dataset, QLatin1Char(','), true,
     [](const Evaluation &e, const QStringList &a) {
         return DesignValue{substrPiece(plainField(e, e.textSet(), arg(a, 0, e.item), false),
                                        wholeArgument(arg(a, 1, e.item), e.item), wholeArgument(arg(a, 2, e.item), e.item))};
     }},
    {"XSUBSTR(", InLine | InPage, Needs::Dataset, QLatin1Char(','), true,
     [](const Evaluation &e, const QStringList &a) {
         return DesignValue{wrappedLine(plainField(e, e.textSet(), arg(a, 0, e.item), false),
                                        wholeArgument(arg(a, 1, e.item), e.item), wholeArgument(arg(a, 2, e.item), e.item))};
     }},
    {"BSUBSTR(", InLine | InPage, Needs::Dataset, QLatin1Char(','), true,
     [](const Evaluation &e, const QStringList &a) {
         return DesignValue{writtenLine(plainField(e, e.textSet(), arg(a, 0, e.item), true),
                                        wholeArgument(arg(a, 1, e.item), e.item), wholeArgument(arg(a, 2, e.item), e.item))};
     }},
    {"SERINO(", InLine, Needs::Dataset, QLatin1Char(','), true,
     [](const Evaluation &e, const QStringList &a) {
         platform::Query q(e.language.session().DBConn,
                           QStringLiteral("SELECT SERINO FROM STOKHAR_SNO WHERE STHARREFNO = :REFNO ORDER BY SERINO"));
         q.bind(QStringLiteral("REFNO"), e.field(e.lineSet(), QStringLiteral("REFNO")).value()).exec();
         QString serials;
         while (q.next())
             serials += q.text(QStringLiteral("SERINO")) + QLatin1Char(',');
         return DesignValue{substrPiece(serials, wholeArgument(arg(a, 0, e.item), e.item),
                                        wholeArgument(arg(a, 1, e.item), e.item))};
     }},
    {"SAHABUL(", InLine | InPage, Needs::Nothing, QLatin1Char(','), true,
     [](const Evaluation &e, const QStringList &a) {
         const QString table = arg(a, 0, e.item);
         SqlCondition key;
         if (e.c.section == DesignSection::Line && table.compare(QLatin1String("STOK"), Qt::CaseInsensitive) == 0)
             key = SqlCondition::equals(Stokkod, e.field(e.lineSet(), Stokkod).asString());
         else if (e.c.section != DesignSection::Line && table.compare(QLatin1String("TEKNIKT"), Qt::CaseInsensitive) == 0)
             key = SqlCondition::equals(Sisno, e.field(e.masterSet(), Sisno).asString());
         return DesignValue{core::DegerAl(e.language.session(), table, arg(a, 1, e.item), key)};
     }},
    {"mbirfiyat", InLine, Needs::Dataset, {}, false,
     [](const Evaluation &e, const QStringList &) {
         const double kur = e.number(e.lineSet(), QStringLiteral("DOVKUR"));
         const double fiyat = e.number(e.lineSet(), QStringLiteral("FIYAT"));
         return e.amount(kur == 0 ? fiyat : fiyat * kur);
     }},
    {"SAATNOW", InPage, Needs::Nothing, {}, false,
     [](const Evaluation &, const QStringList &) { return DesignValue{QTime::currentTime().toString(QStringLiteral("HH:mm"))}; }},
    {"ARZNOT(", InEveryPage, Needs::Nothing, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) {
         const int n = wholeArgument(arg(a, 0, e.item), e.item);
         if (n < 1)
             return DesignValue{};
         platform::Query q(e.language.session().DBConn,
                           QStringLiteral("SELECT YAZI FROM NOTYAZ WHERE YAZIKODU = :YAZIKODU ORDER BY NOTNO"));
         q.bind(QStringLiteral("YAZIKODU"), QString(QStringLiteral("AF~") + e.field(e.masterSet(), QStringLiteral("AFIS")).asString()));
         q.exec();
         for (int i = 1; q.next(); ++i)
             if (i == n)
                 return DesignValue{rtfToPlainText(q.text(QStringLiteral("YAZI")))};
         return DesignValue{};
     }},
    {"OBAKIYE", InEveryPage, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return balanceBefore(e, false); }},
    {"OBAKIYE2", InEveryPage, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return balanceBefore(e, true); }},
    {"SBAKIYE", InEveryPage, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) {
         return DesignValue{balanceText(
             e, core::localBalance(e.language.session(), e.field(e.masterSet(), QStringLiteral("KODU")).asString()))};
     }},
    {"EUROKUR", InPage, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) {
         return rate(e, e.language.session().slot<core::Formats>().DovKod3, "E");
     }},
    {"USDKUR", InPage, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) {
         return rate(e, e.language.session().slot<core::Formats>().DovKod2, "D");
     }},
    {"PARAYAZ(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) {
         const QString text = e.field(e.rowSet(), arg(a, 0, e.item)).asString();
         return DesignValue{core::SayiYaziyla(text.section(QLatin1Char(','), 0, 0))};
     }},
    {"PARAYAZYTL(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Ytl); }},
    {"PARAYAZTL(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Tl); }},
    {"PARAYAZEURO(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Euro); }},
    {"PARAYAZAZM(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Manat); }},
    {"PARAYAZDOLAR(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Dolar); }},
    {"PARAYAZSTERLIN(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Sterlin); }},
    {"IFNOTNULL(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) {
         if (e.number(e.rowSet(), arg(a, 0, e.item)) == 0)
             return DesignValue{};
         const QString &x = arg(a, 1, e.item);
         return isQuoted(x) ? DesignValue{quotedText(x)} : e.amount(e.number(e.rowSet(), x));
     }},
    {"IFX(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) {
         const QString &c = arg(a, 1, e.item);
         return DesignValue{c.size() == 1 && e.field(e.rowSet(), arg(a, 0, e.item)).asString() == c ? QStringLiteral("X")
                                                                                                     : QString()};
     }},
    {"ALLTRIM(", InPage, Needs::Dataset, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) {
         return DesignValue{e.field(e.rowSet(), arg(a, 0, e.item)).asString().trimmed()};
     }},
    {"ISKY(", InPage, Needs::Nothing, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) {
         const DiscountTally::Entry *t = e.c.tally ? e.c.tally->entry(wholeArgument(arg(a, 0, e.item), e.item)) : nullptr;
         return DesignValue{t ? plainNumber(t->rate) : QString()};
     }},
    {"ISKT(", InPage, Needs::Nothing, QLatin1Char(','), false,
     [](const Evaluation &e, const QStringList &a) {
         const DiscountTally::Entry *t = e.c.tally ? e.c.tally->entry(wholeArgument(arg(a, 0, e.item), e.item)) : nullptr;
         return DesignValue{t ? designNumber(t->amount, e.c.GETDEC) : QString()};
     }},
    {"NAKLI_ALTYEKUN", InCarryOver, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return carried(e, 0, false); }},
    {"NAKLI_USTYEKUN", InCarryOver, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return carried(e, 0, true); }},
    {"NAKLI_ALTYEKUN2", InCarryOver, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return carried(e, 1, false); }},
    {"NAKLI_USTYEKUN2", InCarryOver, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return carried(e, 1, true); }},
    {"NAKLI_ALTYEKUN3", InCarryOver, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return carried(e, 2, false); }},
    {"NAKLI_USTYEKUN3", InCarryOver, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return carried(e, 2, true); }},
    {"NAKLI_ALTYEKUN4", InCarryOver, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return carried(e, 3, false); }},
    {"NAKLI_USTYEKUN4", InCarryOver, Needs::Nothing, {}, false,
     [](const Evaluation &e, const QStringList &) { return carried(e, 3, true); }},
};

const Word *wordOf(const QString &item)
{
    for (const Word &w : Vocabulary)
        if (matches(w, item))
            return &w;
    return nullptr;
}

} // namespace

DesignLanguage::DesignLanguage(core::Session &session)
    : m_session(session)
{
}

bool DesignLanguage::needsDataset(DesignSection section, const QString &item)
{
    if (section == DesignSection::Line)
        return true;
    if (isQuoted(item))
        return false;
    const Word *w = wordOf(item);
    return !w || w->needs == Needs::Dataset;
}

DesignValue DesignLanguage::evaluate(const DesignContext &context, const QString &item)
{
    const Evaluation e{*this, context, item};
    const int section = 1 << int(context.section);
    if (context.section != DesignSection::Line && context.section != DesignSection::CarryOver && isQuoted(item))
        return {quotedText(item)};
    if (const Word *w = wordOf(item)) {
        // A word of another section's vocabulary has no value here.
        if (!(w->sections & section))
            return {};
        return w->evaluate(e, argumentsOf(*w, item));
    }
    if (context.section == DesignSection::CarryOver || !context.row)
        return {};
    if (context.section == DesignSection::Line) {
        const Field &f = e.field(*context.row, item);
        if (f.type() == FieldType::Float || f.type() == FieldType::Integer)
            return e.amount(f.asFloat());
        return {f.asString()};
    }
    return fieldValue(e, *context.row, item);
}

bool DesignLanguage::isPreviousServiceItem(const QString &item)
{
    for (const char *name : {"xgtarih", "xtekn", "xbariz"})
        if (item.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString DesignLanguage::previousService(const platform::Dataset &master, const QString &item)
{
    const auto text = [&master](const char *name) {
        const Field *f = master.findField(QLatin1String(name));
        if (!f)
            throw platform::UserError(QStringLiteral("Belgenin başlığında %1 alanı yok.").arg(QLatin1String(name)));
        return f->value();
    };
    platform::Query q(m_session.DBConn, QStringLiteral("SELECT SISNO, GTARIH, TEKN, BARIZ FROM ARZ WHERE "
                                                       "KODU = :KODU AND COALESCE(SISNO, '') = :SISNO AND "
                                                       "GTARIH < :GTARIH AND AFIS <> :AFIS ORDER BY GTARIH"));
    q.bind(QStringLiteral("KODU"), text("KODU"))
        .bind(QStringLiteral("SISNO"), text("SISNO").toString())
        .bind(QStringLiteral("GTARIH"), text("BTARIH"))
        .bind(QStringLiteral("AFIS"), text("AFIS"))
        .exec();
    QString value;
    const QString column = item.mid(1).toUpper();
    while (q.next()) {
        const QVariant v = q.value(column);
        value = column == QLatin1String("GTARIH") ? platform::Query::toDateTime(v).toString(QStringLiteral("dd.MM.yyyy"))
                                                  : v.toString();
    }
    return value;
}

} // namespace vexa::printing
