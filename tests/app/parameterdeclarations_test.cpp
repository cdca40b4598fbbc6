#include "app/programmodules.h"
#include "core/parameters/parameterdeclarations.h"
#include "core/registry/registry.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "platform/db/query.h"
#include "schema/systemdefinition.h"
#include "tests/support/firmdatabase.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using Kind = core::ParameterDeclaration::Kind;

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
