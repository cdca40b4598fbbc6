#pragma once

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/registry/module.h"
#include "core/registry/registry.h"
#include "tests/core/dictionarytest.h"

#include <optional>

namespace vexa::testing {

/// A dictionary test for the owners of definition cards: registers a module
/// into the session's registry and runs a missing code of its tables through
/// the code check, recording what the card would have been opened with.
class NewRecordDefaultsTest : public DictionaryTest
{
protected:
    struct Case
    {
        const char *table;
        const char *key;
        const char *filterColumn; ///< the column the field's filter names, or nullptr
        const char *extra;
        const char *code;
        const char *defaults; ///< "|"-joined; nullptr: nothing opens
        const char *warning;  ///< shown after the question, or nullptr
    };

    void registerModule(core::Module &module) { module.registerInto(session().registry()); }

    /// A table of `columns` (V, 20) keyed by `key`, with a recording opener.
    void defineCodeTable(const QString &table, const QStringList &columns, const QStringList &keys)
    {
        QList<Column> definitions;
        for (const QString &name : columns)
            definitions << Column{name, QLatin1Char('V'), 50};
        defineTable(table, definitions, keys);
        session().registry().part<core::DefinitionForms>().registerOpener(
            table, [this](const core::DefinitionFormRequest &r) { opened = r.defaultValues; });
    }

    void check(const Case &c)
    {
        SCOPED_TRACE(std::string(c.table) + " extra '" + c.extra + "'");
        opened.reset();
        messages.clear();
        messages.answer(core::mesajSonucu::Evet);
        const platform::SqlCondition filter = c.filterColumn
            ? platform::SqlCondition::equals(QLatin1String(c.filterColumn), QString::fromUtf8(c.extra))
            : platform::SqlCondition();
        EXPECT_EQ(core::KodKontrol(session(), QLatin1String(c.table), QLatin1String(c.key), filter, QString::fromUtf8(c.extra),
                                   nullptr, core::CodeCheck::MustExist, QString::fromUtf8(c.code)),
                  core::CodeCheckResult::Missing);
        if (c.defaults) {
            ASSERT_TRUE(opened);
            EXPECT_EQ(*opened, QString::fromUtf8(c.defaults).split(QLatin1Char('|')));
        } else {
            EXPECT_FALSE(opened);
        }
        ASSERT_EQ(messages.shown().size(), c.warning ? 2 : 1);
        if (c.warning) {
            EXPECT_EQ(messages.shown()[1].text, QString::fromUtf8(c.warning));
            EXPECT_EQ(messages.shown()[1].caption, QStringLiteral("Uyarı"));
        }
    }

    std::optional<QStringList> opened;
};

} // namespace vexa::testing
