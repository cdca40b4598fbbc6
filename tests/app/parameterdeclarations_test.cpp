#include "app/programmodules.h"
#include "core/parameters/parameterdeclarations.h"
#include "core/registry/registry.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "platform/db/query.h"
#include "schema/systemdefinition.h"
#include "tests/app/cppsource.h"
#include "tests/support/firmdatabase.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using Kind = core::ParameterDeclaration::Kind;
namespace cppsource = vexa::testing::cppsource;

namespace {

/// What a PARL row of the system-definition file says of its setting.
struct ShippedParameter
{
    QString PARTIP;
    QString PARPAR;
    QString PARDATA;

    /// The items the parameter editor offers, as it splits them.
    QStringList items() const
    {
        QStringList items;
        for (const QString &item : PARPAR.split(u';'))
            items << item.trimmed();
        return PARPAR.trimmed().isEmpty() ? QStringList() : items;
    }
};

/// Parameters the code reads that no shipped row defines. Without a row
/// the parameter editor never offers them, so they keep their blank
/// value, which is their "off".
const QHash<QString, QString> WithoutRow{
    {u"CKPGKOD"_s, u"the account kind a missing code is created with; blank gives none"_s},
};

/// The registry as the program's modules fill it, and the PARL rows of the
/// compiled system-definition file by key.
class ParameterDeclarations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        schema::SystemDefinition definition(vexa::testing::FirmDatabase::systemDefinitionFile());
        platform::Query q(definition.db(), u"SELECT PARKOD, PARTIP, PARPAR, PARDATA FROM PARL ORDER BY PARKOD"_s);
        q.exec();
        while (q.next())
            shipped.insert(q.text(u"PARKOD"_s).toUpper(),
                           {q.text(u"PARTIP"_s).trimmed(), q.text(u"PARPAR"_s), q.text(u"PARDATA"_s)});
    }

    const ShippedParameter *row(const QString &key) const
    {
        const auto found = shipped.constFind(key.toUpper());
        return found == shipped.cend() ? nullptr : &*found;
    }

    core::Registry registry;
    const app::ProgramModules modules{registry};
    QHash<QString, ShippedParameter> shipped;
};

bool isWholeNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toInt(&ok, 10);
    return ok;
}

/// Why the row does not fit the declaration; empty when it does.
QString disagreement(const core::ParameterDeclaration &declared, const ShippedParameter &row)
{
    const QStringList items = row.items();
    switch (declared.kind) {
    case Kind::Text:
        if (!items.isEmpty() || QStringList{u"S"_s, u"I"_s, u"F"_s, u"R"_s}.contains(row.PARTIP))
            return u"a text, but the row is of kind %1 with choices \"%2\""_s.arg(row.PARTIP, row.PARPAR);
        return {};
    case Kind::Number:
        if (row.PARTIP == u"I"_s && items.isEmpty())
            break;
        if (items.isEmpty() || !std::all_of(items.cbegin(), items.cend(), isWholeNumber))
            return u"a whole number, but the row is of kind %1 with choices \"%2\""_s.arg(row.PARTIP, row.PARPAR);
        break;
    case Kind::Flag:
        if (QSet<QString>(items.cbegin(), items.cend())
            != QSet<QString>(declared.choices.cbegin(), declared.choices.cend()))
            return u"a flag of \"%1\", but the row offers \"%2\""_s.arg(declared.choices.join(u';'), row.PARPAR);
        break;
    case Kind::Choice:
        if (items != declared.choices)
            return u"a choice of \"%1\", but the row offers \"%2\""_s.arg(declared.choices.join(u';'), row.PARPAR);
        break;
    }
    // A blank value reads as the reader's own (off, none, 0) unless the
    // work cannot go on without one.
    if (row.PARDATA.trimmed().isEmpty())
        return declared.valueRequired ? u"a required value, but the row ships none"_s : QString();
    if (declared.kind == Kind::Number && !isWholeNumber(row.PARDATA))
        return u"a whole number, but the row ships \"%1\""_s.arg(row.PARDATA);
    if ((declared.kind == Kind::Flag || declared.kind == Kind::Choice) && !declared.choices.contains(row.PARDATA))
        return u"one of \"%1\", but the row ships \"%2\""_s.arg(declared.choices.join(u';'), row.PARDATA);
    return {};
}

/// A typed parameter that a C++ source defines with a key written out, and
/// the line of its key.
struct DefinedParameter
{
    QString key;
    int line;
};

/// The typed parameters (core::TextParameter, FlagParameter, IntParameter,
/// CheckModeParameter, ChoiceParameter<…>, or a std::array of them) that C++
/// source `text` defines with a key written out: the `.key = "…"` of the
/// braces after the type, else the text opening them (each element's
/// braces of an array). A key made while the program runs (a prefix and a
/// number, a kind's folder parameter) is its reader's to check.
QList<DefinedParameter> definedParameters(const QString &text)
{
    // The type, an array's count (group 1), the name unless a temporary.
    static const QRegularExpression definition(
        uR"re((?:\bstd::array\s*<\s*)?\b(?:core::)?)re"
        uR"re((?:TextParameter|FlagParameter|IntParameter|CheckModeParameter|ChoiceParameter\s*<[^;{}()]*>))re"
        uR"re((\s*,\s*\w+\s*>)?\s*(?:\w+\s*)?\{)re"_s);
    static const QRegularExpression designated(uR"(\.key\s*=\s*(?:u|QStringLiteral\()?")"_s);
    static const QRegularExpression opening(uR"(\{\s*(?:u|QStringLiteral\()?")"_s);
    static const QRegularExpression keyEnd(uR"(^(?:_s|\))?\s*[,}])"_s);
    const cppsource::Source source = cppsource::lex(text);
    QHash<qsizetype, const cppsource::Literal *> literalAt;
    for (const cppsource::Literal &literal : source.literals)
        literalAt.insert(literal.open, &literal);
    QList<DefinedParameter> found;
    for (const QRegularExpressionMatch &m : definition.globalMatch(source.code)) {
        const qsizetype begin = m.capturedEnd() - 1;
        qsizetype end = begin;
        for (int depth = 0; end < source.code.size(); ++end) {
            if (source.code.at(end) == u'{')
                ++depth;
            else if (source.code.at(end) == u'}' && --depth == 0)
                break;
        }
        const QString block = source.code.mid(begin, end - begin + 1);
        QList<qsizetype> quotes;
        for (const QRegularExpressionMatch &key : designated.globalMatch(block))
            quotes << begin + key.capturedEnd() - 1;
        if (quotes.isEmpty())
            for (const QRegularExpressionMatch &key : opening.globalMatch(block))
                if (m.capturedLength(1) > 0 || key.capturedStart() == 0)
                    quotes << begin + key.capturedEnd() - 1;
        for (const qsizetype quote : std::as_const(quotes)) {
            const cppsource::Literal *literal = literalAt.value(quote);
            if (literal && keyEnd.match(QStringView(source.code).mid(literal->close + 1)).hasMatch())
                found.append({literal->text, literal->line});
        }
    }
    return found;
}

/// "file:line: KEY" of every typed parameter the program's sources define
/// with a key written out, by key (upper case).
QHash<QString, QString> parametersTheSourcesDefine()
{
    const QString root = vexa::testing::testPath("sourceRoot");
    static const QStringList notProgram{u"tests"_s, u"bench"_s, u"tools"_s, u"docs"_s, u"resources"_s, u"scripts"_s};
    QStringList paths;
    for (const QString &folder : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (notProgram.contains(folder) || folder.startsWith(u"build"_s))
            continue;
        QDirIterator files(root + u'/' + folder, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            paths << files.next();
    }
    paths.sort();
    QHash<QString, QString> defined;
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        for (const DefinedParameter &parameter : definedParameters(QString::fromUtf8(file.readAll())))
            if (!defined.contains(parameter.key.toUpper()))
                defined.insert(parameter.key.toUpper(), u"%1:%2: %3"_s.arg(QDir(root).relativeFilePath(path))
                                                            .arg(parameter.line)
                                                            .arg(parameter.key));
    }
    return defined;
}

TEST_F(ParameterDeclarations, EveryDeclaredParameterIsAShippedRowOfItsKindWithAValidDefault)
{
    const QList<core::ParameterDeclaration> &declared = registry.part<core::ParameterDeclarations>().all();
    ASSERT_GT(declared.size(), 80);
    QSet<QString> keys;
    for (const core::ParameterDeclaration &parameter : declared) {
        SCOPED_TRACE(parameter.key.toStdString());
        EXPECT_FALSE(keys.contains(parameter.key.toUpper())) << "declared twice";
        keys << parameter.key.toUpper();
        const ShippedParameter *shippedRow = row(parameter.key);
        if (!shippedRow) {
            EXPECT_TRUE(WithoutRow.contains(parameter.key)) << "no shipped PARL row defines it";
            continue;
        }
        EXPECT_FALSE(WithoutRow.contains(parameter.key)) << "a row ships it now: take it off the list";
        const QString why = disagreement(parameter, *shippedRow);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    }
    for (auto it = WithoutRow.cbegin(); it != WithoutRow.cend(); ++it)
        EXPECT_TRUE(keys.contains(it.key())) << it.key().toStdString() << " is no longer declared";
}

// The check above sees only what the modules declare: a parameter the code
// reads but no module declares would go unseen, without a row, and the
// parameter editor would never offer it. So every typed parameter the
// program's sources define is a declaration, and has its row.
TEST_F(ParameterDeclarations, EveryTypedParameterTheCodeDefinesIsDeclaredAndShipped)
{
    QSet<QString> declared;
    for (const core::ParameterDeclaration &parameter : registry.part<core::ParameterDeclarations>().all())
        declared << parameter.key.toUpper();
    const QHash<QString, QString> defined = parametersTheSourcesDefine();
    ASSERT_GT(defined.size(), 150);
    QStringList undeclared;
    QStringList withoutRow;
    for (auto it = defined.cbegin(); it != defined.cend(); ++it) {
        if (!declared.contains(it.key()))
            undeclared << it.value();
        if (!row(it.key()) && !WithoutRow.contains(it.key()))
            withoutRow << it.value();
    }
    undeclared.sort();
    withoutRow.sort();
    EXPECT_EQ(undeclared, QStringList()) << "read through a typed parameter that no module's declare…Parameters names";
    EXPECT_EQ(withoutRow, QStringList()) << "read through a typed parameter that no shipped PARL row defines";
}

TEST_F(ParameterDeclarations, TheDocumentKindsAndTheSendersNameShippedTextParameters)
{
    QStringList named;
    for (const framework::DocumentKind &kind : registry.part<framework::DocumentKinds>().folders())
        named << kind.folderParameter;
    const framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    for (const QString &sender : senders.senders()) {
        const framework::DocumentSenderKind kind = *senders.find(sender);
        for (const framework::TemplateName &name : {kind.word, kind.excel, kind.report, kind.automaticReport})
            if (!name.parameter.isEmpty())
                named << name.parameter;
    }
    ASSERT_FALSE(named.isEmpty());
    for (const QString &key : named) {
        SCOPED_TRACE(key.toStdString());
        const ShippedParameter *shippedRow = row(key);
        ASSERT_NE(shippedRow, nullptr) << "no shipped PARL row defines it";
        EXPECT_EQ(disagreement({key, Kind::Text}, *shippedRow), QString());
    }
}

/// The scan of the sources, on every way a parameter is defined and on what
/// only looks like one.
TEST(ParameterDeclarationCheck, FindsEveryDefinitionOfATypedParameterInASource)
{
    const QString source = uR"src(#include "core/parameters/textparameter.h"
inline const core::TextParameter Folder{u"KLASOR"_s, core::StoredText::Trimmed};
inline const core::FlagParameter Mails{.key = u"POSTA"_s, .text = core::StoredText::Trimmed,
                                       .on = u"Evet"_s, .off = u"Hayır"_s};
inline const core::ChoiceParameter<std::optional<Kind>> Rates{
    .key = u"KURLAR"_s, .items = {{u"Döviz"_s, Kind::Forex}, {u"Yok"_s, {}}}};
inline const core::ChoiceParameter<Kind> Plain{u"SECIM"_s, {{u"Bir"_s, Kind::One}}};
const IntParameter Width{QStringLiteral("GENISLIK")};
inline const std::array<TextParameter, 2> Codes{{{u"KOD1"_s}, {u"KOD2"_s}}};
inline const std::array<core::TextParameter, 2> Captions{
    core::TextParameter{u"BASLIK1"_s, core::StoredText::Trimmed}, core::TextParameter{u"BASLIK2"_s}};
const auto url = u"http://{u\"YOK1\"_s}"_s; inline const core::IntParameter Step{u"ADIM"_s};
// inline const core::TextParameter Old{u"YOK2"_s};
/* const core::FlagParameter Older{u"YOK3"_s}; */
void read(const core::IntParameter &width, const std::array<core::IntParameter, 3> &widths);
const std::array<core::IntParameter, Count> colours = numbered<core::IntParameter>(u"YOK4"_s);
text = core::TextParameter{u"YOK5"_s + QString::number(n)}.read(session);
struct TextParameter
{
    QString key;
};
)src"_s;
    QStringList seen;
    for (const DefinedParameter &parameter : definedParameters(source))
        seen << QString::number(parameter.line) + u' ' + parameter.key;
    EXPECT_EQ(seen, (QStringList{u"2 KLASOR"_s, u"3 POSTA"_s, u"6 KURLAR"_s, u"7 SECIM"_s, u"8 GENISLIK"_s, u"9 KOD1"_s,
                                 u"9 KOD2"_s, u"11 BASLIK1"_s, u"11 BASLIK2"_s, u"11 BASLIK1"_s, u"11 BASLIK2"_s,
                                 u"12 ADIM"_s}));
}

/// The check itself, on rows made to fit and made not to.
TEST(ParameterDeclarationCheck, TellsARowThatDoesNotFitItsDeclaration)
{
    const core::ParameterDeclaration flag{u"F"_s, Kind::Flag, {u"E"_s, u"H"_s}};
    const core::ParameterDeclaration choice{u"C"_s, Kind::Choice, {u"Döviz"_s, u"Efektif"_s, u"Yok"_s}};
    const core::ParameterDeclaration number{u"N"_s, Kind::Number};
    const core::ParameterDeclaration required{u"R"_s, Kind::Number, {}, true};
    const core::ParameterDeclaration text{u"T"_s, Kind::Text};
    const struct
    {
        const core::ParameterDeclaration &declared;
        ShippedParameter row;
        bool fits;
    } cases[] = {
        {flag, {u"C"_s, u"E;H"_s, u"H"_s}, true},
        {flag, {u"C"_s, u"H;E"_s, u""_s}, true},
        {flag, {u"C"_s, u"E;H"_s, u"Evet"_s}, false},
        {flag, {u"C"_s, u"Evet;Hayır"_s, u"Evet"_s}, false},
        {choice, {u"C"_s, u"Döviz;Efektif;Yok"_s, u"Döviz"_s}, true},
        {choice, {u"C"_s, u"Döviz ; Efektif ; Yok"_s, u"Yok"_s}, true},
        {choice, {u"C"_s, u"Döviz;Efektif"_s, u"Döviz"_s}, false},
        {choice, {u"C"_s, u"Efektif;Döviz;Yok"_s, u"Döviz"_s}, false},
        {number, {u"I"_s, u""_s, u"10"_s}, true},
        {number, {u"I"_s, u""_s, u""_s}, true},
        {number, {u"C"_s, u"0;1;2"_s, u"2"_s}, true},
        {number, {u"I"_s, u""_s, u"on"_s}, false},
        {number, {u"C"_s, u"Bir;İki"_s, u"Bir"_s}, false},
        {number, {u"V"_s, u""_s, u"10"_s}, false},
        {required, {u"C"_s, u"0;1;2"_s, u""_s}, false},
        {text, {u"V"_s, u""_s, u"Mail"_s}, true},
        {text, {u"C"_s, u"E;H"_s, u"E"_s}, false},
        {text, {u"I"_s, u""_s, u"0"_s}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.declared.key + u' ' + c.row.PARTIP + u' ' + c.row.PARPAR + u" = "_s + c.row.PARDATA).toStdString());
        EXPECT_EQ(disagreement(c.declared, c.row).isEmpty(), c.fits) << disagreement(c.declared, c.row).toStdString();
    }
}

} // namespace
