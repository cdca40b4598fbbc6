/*
 * Turns one design item into the value it prints. Outside line and carry-over rows a quoted
 * literal comes first; then a word is sought, in the fixed table built here and after it in the
 * session's registry, and what is no word is read as a field of the row's dataset. Each word gets
 * a DesignEvaluation and its split arguments and reads through them, so missing data ends in a
 * UserError. The caller must ask needsDataset before evaluating without a row, because the words
 * that need one dereference it unchecked.
 */
#include "printing/engine/designlanguage.h"

#include "core/dictionary/valuelookup.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/text/amountwords.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/usererror.h"
#include "printing/engine/designevaluation.h"
#include "printing/engine/designwords.h"
#include "printing/engine/discounttally.h"
#include "printing/engine/printnumbers.h"
#include "printing/engine/textslices.h"
#include "printing/text/rtfreader.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace vexa::printing {

using platform::Dataset;
using platform::Field;
using platform::FieldType;
using platform::SqlCondition;
using Needs = DesignWord::Needs;

namespace {

constexpr DesignSections InLine = DesignSection::Line;
constexpr DesignSections InEveryPage = DesignSection::EveryPage;
constexpr DesignSections InCarryOver = DesignSection::CarryOver;
// Leaves out Line and CarryOver: a word registered with InPage alone gives an empty value in those
// rows.
constexpr DesignSections InPage = DesignSection::EveryPage | DesignSection::Closing;

// Drops the first and last character without looking at them, so isQuoted has to be asked first.
// "KDV" with its quotes has 5 characters, and mid(1, 3) leaves KDV.
QString quotedText(const QString &text)
{
    return text.mid(1, text.size() - 2);
}

bool isQuoted(const QString &text)
{
    return text.startsWith(QLatin1Char('"')) || text.startsWith(QLatin1Char('\''));
}

/// A stored note or description as plain text.
QString plainField(const DesignEvaluation &e, Dataset &set, const QString &name, bool always)
{
    const QString text = e.field(set, name).asString();
    // STOKACIK is converted whoever asks. Other fields come back as stored unless `always` is set,
    // which BSUBSTR( does and SUBSTR( and XSUBSTR( do not.
    return always || name.compare(QLatin1String("STOKACIK"), Qt::CaseInsensitive) == 0 ? rtfToPlainText(text) : text;
}

// Shared by the PARAYAZ words of the single currencies, which differ just in the function they
// pass as `words`. The result is text, not numeric, so it is not right-aligned.
DesignValue inWords(const DesignEvaluation &e, const QStringList &args, QString (*words)(double, core::AmountUnit))
{
    return {words(e.number(e.rowSet(), e.argument(args, 0)), core::AmountUnit::Write)};
}

// A zero divisor stops the print with a message instead of putting an infinity on paper. BOLDBKUR(
// does not come through here, because it takes a zero rate as 1.
DesignValue divide(const DesignEvaluation &e, double a, double b)
{
    if (b == 0)
        throw platform::UserError(u"%1: sıfıra bölünemez."_s.arg(e.item));
    return e.amount(a / b);
}

/// The text of a field as every-page rows print it: numbers formatted, the
/// empty date as nothing.
DesignValue fieldValue(const DesignEvaluation &e, Dataset &set, const QString &name)
{
    const Field &f = e.field(set, name);
    if (f.type() == FieldType::Float || f.type() == FieldType::Integer)
        return e.amount(f.asFloat());
    // 30.12.1899 is day zero of Delphi's date type, which is what a date that was never filled in
    // reads as. The comparison is on the text, so a text field holding exactly these characters
    // prints blank too.
    const QString text = f.asString();
    return {text == QLatin1String("30.12.1899") ? QString() : text};
}

// `sum` is the index into the arrays of CarryOverSums, so the word ending in 2 passes 1. A
// subtotal is left out on the last page and a brought-forward total on the first: with 3 pages the
// subtotals stand on 1 and 2, the brought-forward totals on 2 and 3. A document of one page prints
// neither.
DesignValue carried(const DesignEvaluation &e, int sum, bool brought)
{
    const CarryOverSums *s = e.context.sums;
    if (!s || s->pages < 2 || (brought ? s->page == 1 : s->page == s->pages))
        return {};
    const QString amount = designNumber(brought ? s->broughtForward[sum] : s->running[sum], e.context.GETDEC);
    const QString label = brought ? u"NAKLİ YEKÜN  : "_s : u"ARA TOPLAM   : "_s;
    // Both labels are 15 characters long, hence the 15; a changed label must keep that length or
    // the amounts no longer end at the row's width. With BOY 40 and an amount of 8 characters, 17
    // spaces go between. When the row is too narrow, qMax gives no padding and the text runs past
    // BOY. The value is not marked numeric, since it is already aligned here.
    return {label + QString(qMax(0, e.context.BOY - 15 - int(amount.size())), QLatin1Char(' ')) + amount};
}

/// SAHABUL(table,expression): DegerAl of the table, under the key its
/// subsystem registered for the row's side (LookupKey), else without one.
DesignValue lookedUp(const DesignEvaluation &e, const QStringList &a)
{
    const QString table = e.argument(a, 0);
    SqlCondition key;
    if (const LookupKey *k = e.session.registry().part<DesignWords>().lookupKey(table, e.context.section)) {
        // lineSet and masterSet throw when the document has no such dataset. A registered key is
        // therefore never dropped silently, which would read the table without a condition and
        // could print another record's value.
        Dataset &from = k->from == LookupKey::From::Line ? e.lineSet() : e.masterSet();
        key = SqlCondition::equals(k->column, e.field(from, k->column).asString());
    }
    return {core::DegerAl(e.session, table, e.argument(a, 1), key)};
}

// The argument is the position in the tally from 1, so ISKY(2) is the second rate that appeared. A
// position beyond the tally prints nothing, which lets a design reserve more discount rows than a
// page uses. The rate is printed without the row's decimals, the amount with them.
DesignValue discountOf(const DesignEvaluation &e, const QStringList &a, bool rate)
{
    const DiscountTally::Entry *t = e.context.tally ? e.context.tally->entry(wholeArgument(e.argument(a, 0), e.item)) : nullptr;
    if (!t)
        return {};
    return {rate ? plainNumber(t->rate) : designNumber(t->amount, e.context.GETDEC)};
}

/// The generic words; those that read a subsystem's tables are registered
/// by the subsystem (DesignWords).
const DesignWords &ownWords()
{
    // Built once, on the first lookup, and shared by all sessions. That works because the words
    // hold no state of their own: whatever belongs to a session or a print reaches them through
    // the DesignEvaluation.
    static const DesignWords words = [] {
        const DesignWord all[] = {
            {u"DETSIRA"_s, InLine, Needs::Dataset, {}, false,
             [](const DesignEvaluation &e, const QStringList &) { return e.amount(e.context.lineNumber); }},
            {u"DETSAYI"_s, InLine | InPage, Needs::Nothing, {}, false,
             [](const DesignEvaluation &e, const QStringList &) {
                 // Needs no row dataset, as it counts the document's lines; without a line dataset
                 // it prints 0 instead of throwing.
                 return e.amount(e.context.line ? e.context.line->recordCount() : 0);
             }},
            {u"CARP("_s, InLine | InPage, Needs::Dataset, QLatin1Char(';'), false,
             [](const DesignEvaluation &e, const QStringList &a) {
                 // The second argument is a number written in the design, where CARPDB( takes a
                 // second field: CARP(MIKTAR;2) doubles MIKTAR.
                 return e.amount(e.number(e.rowSet(), e.argument(a, 0)) * designConstant(e.argument(a, 1), e.item));
             }},
            {u"CARPDB("_s, InLine | InPage, Needs::Dataset, QLatin1Char(';'), false,
             [](const DesignEvaluation &e, const QStringList &a) {
                 return e.amount(e.number(e.rowSet(), e.argument(a, 0)) * e.number(e.rowSet(), e.argument(a, 1)));
             }},
            {u"BOLDB("_s, InLine | InPage, Needs::Dataset, QLatin1Char(';'), false,
             [](const DesignEvaluation &e, const QStringList &a) {
                 return divide(e, e.number(e.rowSet(), e.argument(a, 0)), e.number(e.rowSet(), e.argument(a, 1)));
             }},
            {u"BOLDBKUR("_s, InLine, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) {
                 const double kur = e.number(e.lineSet(), u"DOVKUR"_s);
                 // The rate comes from the document's line even though the amount comes from the
                 // row. An amount of 100 gives 25 at rate 4 and stays 100 at rate 0, so lines
                 // without a foreign currency print unchanged.
                 return e.amount(e.number(e.rowSet(), e.argument(a, 0)) / (kur == 0 ? 1 : kur));
             }},
            {u"TOPLA("_s, InLine | InPage, Needs::Dataset, QLatin1Char(';'), false,
             [](const DesignEvaluation &e, const QStringList &a) {
                 return e.amount(e.number(e.rowSet(), e.argument(a, 0)) + e.number(e.rowSet(), e.argument(a, 1)));
             }},
            {u"SUBSTR("_s, InLine | InPage, Needs::Dataset, QLatin1Char(','), true,
             [](const DesignEvaluation &e, const QStringList &a) {
                 // The three text slices share one shape: a field name and two whole numbers.
                 // textSet picks the line's field in line rows and the row's elsewhere, and an
                 // argument that is no whole number throws.
                 return DesignValue{substrPiece(plainField(e, e.textSet(), e.argument(a, 0), false),
                                                wholeArgument(e.argument(a, 1), e.item), wholeArgument(e.argument(a, 2), e.item))};
             }},
            {u"XSUBSTR("_s, InLine | InPage, Needs::Dataset, QLatin1Char(','), true,
             [](const DesignEvaluation &e, const QStringList &a) {
                 return DesignValue{wrappedLine(plainField(e, e.textSet(), e.argument(a, 0), false),
                                                wholeArgument(e.argument(a, 1), e.item), wholeArgument(e.argument(a, 2), e.item))};
             }},
            {u"BSUBSTR("_s, InLine | InPage, Needs::Dataset, QLatin1Char(','), true,
             [](const DesignEvaluation &e, const QStringList &a) {
                 return DesignValue{writtenLine(plainField(e, e.textSet(), e.argument(a, 0), true),
                                                wholeArgument(e.argument(a, 1), e.item), wholeArgument(e.argument(a, 2), e.item))};
             }},
            {u"SAHABUL("_s, InLine | InPage, Needs::Nothing, QLatin1Char(','), true, lookedUp},
            {u"mbirfiyat"_s, InLine, Needs::Dataset, {}, false,
             [](const DesignEvaluation &e, const QStringList &) {
                 const double kur = e.number(e.lineSet(), u"DOVKUR"_s);
                 const double fiyat = e.number(e.lineSet(), u"FIYAT"_s);
                 // The same rule as in BOLDBKUR(, turned round: a price of 10 at rate 4 gives 40,
                 // and at rate 0 the price stands as it is.
                 return e.amount(kur == 0 ? fiyat : fiyat * kur);
             }},
            {u"SAATNOW"_s, InPage, Needs::Nothing, {}, false,
             [](const DesignEvaluation &, const QStringList &) { return DesignValue{QTime::currentTime().toString(u"HH:mm"_s)}; }},
            {u"PARAYAZ("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) {
                 const QString text = e.field(e.rowSet(), e.argument(a, 0)).asString();
                 // Works on the field's text and passes on just what stands before the first
                 // comma: 125,50 is written out as 125.
                 return DesignValue{core::SayiYaziyla(text.section(QLatin1Char(','), 0, 0))};
             }},
            {u"PARAYAZYTL("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Ytl); }},
            {u"PARAYAZTL("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Tl); }},
            {u"PARAYAZEURO("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Euro); }},
            {u"PARAYAZAZM("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Manat); }},
            {u"PARAYAZDOLAR("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Dolar); }},
            {u"PARAYAZSTERLIN("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) { return inWords(e, a, core::TutarYaziyla_Sterlin); }},
            {u"IFNOTNULL("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) {
                 // Zero counts as empty here, so the second argument is not even looked up then.
                 // It prints as text when quoted and otherwise as a number field of the row.
                 if (e.number(e.rowSet(), e.argument(a, 0)) == 0)
                     return DesignValue{};
                 const QString &x = e.argument(a, 1);
                 return isQuoted(x) ? DesignValue{quotedText(x)} : e.amount(e.number(e.rowSet(), x));
             }},
            {u"IFX("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) {
                 const QString &c = e.argument(a, 1);
                 // The arguments are not trimmed, so a space after the comma makes the second one
                 // two characters long and the box stays blank. The length is tested first, so
                 // with such an argument the field is not read and a missing one does not throw.
                 return DesignValue{c.size() == 1 && e.field(e.rowSet(), e.argument(a, 0)).asString() == c ? u"X"_s
                                                                                                          : QString()};
             }},
            {u"ALLTRIM("_s, InPage, Needs::Dataset, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) {
                 return DesignValue{e.field(e.rowSet(), e.argument(a, 0)).asString().trimmed()};
             }},
            {u"ISKY("_s, InPage, Needs::Nothing, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) { return discountOf(e, a, true); }},
            {u"ISKT("_s, InPage, Needs::Nothing, QLatin1Char(','), false,
             [](const DesignEvaluation &e, const QStringList &a) { return discountOf(e, a, false); }},
            {u"NAKLI_ALTYEKUN"_s, InCarryOver, Needs::Nothing, {}, false,
             [](const DesignEvaluation &e, const QStringList &) { return carried(e, 0, false); }},
            {u"NAKLI_USTYEKUN"_s, InCarryOver, Needs::Nothing, {}, false,
             [](const DesignEvaluation &e, const QStringList &) { return carried(e, 0, true); }},
            {u"NAKLI_ALTYEKUN2"_s, InCarryOver, Needs::Nothing, {}, false,
             [](const DesignEvaluation &e, const QStringList &) { return carried(e, 1, false); }},
            {u"NAKLI_USTYEKUN2"_s, InCarryOver, Needs::Nothing, {}, false,
             [](const DesignEvaluation &e, const QStringList &) { return carried(e, 1, true); }},
            {u"NAKLI_ALTYEKUN3"_s, InCarryOver, Needs::Nothing, {}, false,
             [](const DesignEvaluation &e, const QStringList &) { return carried(e, 2, false); }},
            {u"NAKLI_USTYEKUN3"_s, InCarryOver, Needs::Nothing, {}, false,
             [](const DesignEvaluation &e, const QStringList &) { return carried(e, 2, true); }},
            {u"NAKLI_ALTYEKUN4"_s, InCarryOver, Needs::Nothing, {}, false,
             [](const DesignEvaluation &e, const QStringList &) { return carried(e, 3, false); }},
            {u"NAKLI_USTYEKUN4"_s, InCarryOver, Needs::Nothing, {}, false,
             [](const DesignEvaluation &e, const QStringList &) { return carried(e, 3, true); }},
        };
        DesignWords own;
        // The order of the table does not matter for names that begin alike. The bracket is part
        // of a function's name, so CARP( does not match an item starting with CARPDB(, and
        // keywords are compared whole, so NAKLI_ALTYEKUN leaves NAKLI_ALTYEKUN2 alone.
        for (const DesignWord &word : all)
            own.add(word);
        return own;
    }();
    return words;
}

} // namespace

// Keeps a reference to the registry's words, not a copy, so the session and its registry must
// outlive this object.
DesignLanguage::DesignLanguage(core::Session &session)
    : m_session(session)
    , m_registered(session.registry().part<DesignWords>())
{
}

const DesignWord *DesignLanguage::wordOf(const QString &item) const
{
    // The generic words go first, which is what keeps a subsystem from replacing one of them by
    // registering the same name.
    if (const DesignWord *own = ownWords().find(item))
        return own;
    return m_registered.find(item);
}

bool DesignLanguage::needsDataset(DesignSection section, const QString &item) const
{
    // Line rows need their dataset whatever the item is, even for a word marked Needs::Nothing.
    if (section == DesignSection::Line)
        return true;
    if (isQuoted(item))
        return false;
    const DesignWord *w = wordOf(item);
    // What is no known word is taken for a field name, and a field cannot be read without the
    // dataset.
    return !w || w->needs == Needs::Dataset;
}

// The order of the steps decides what an item means. A word hides a field of the same name, even
// in a section where the word prints nothing: a field called SAATNOW cannot be printed in a line
// row, because the word is found first and gives an empty value.
DesignValue DesignLanguage::evaluate(const DesignContext &context, const QString &item)
{
    const DesignEvaluation e{m_session, context, item};
    // A quoted item is a literal in every-page and closing rows alone. In a line row it goes on to
    // be looked up as a word and then as a field; in a carry-over row it gives nothing unless a
    // word matches.
    if (context.section != DesignSection::Line && context.section != DesignSection::CarryOver && isQuoted(item))
        return {quotedText(item)};
    if (const DesignWord *w = wordOf(item)) {
        // A word of another section's vocabulary has no value here.
        if (!w->sections.testFlag(context.section))
            return {};
        return w->evaluate(e, w->arguments(item));
    }
    // Carry-over rows know words but no fields. The test for a missing row also guards the
    // dereferences below.
    if (context.section == DesignSection::CarryOver || !context.row)
        return {};
    if (context.section == DesignSection::Line) {
        const Field &f = e.field(*context.row, item);
        if (f.type() == FieldType::Float || f.type() == FieldType::Integer)
            return e.amount(f.asFloat());
        // Line rows print a text or date as the field gives it, without the blanking of the empty
        // date that fieldValue does for the other rows.
        return {f.asString()};
    }
    return fieldValue(e, *context.row, item);
}

const HeaderWord *DesignLanguage::headerWord(const QString &item) const
{
    return m_registered.headerWord(item);
}

} // namespace vexa::printing
