/*
 * Checks that a lookup field on one in-memory dataset shows the name held by another, and that it
 * stays right when either side changes. The fixture fills the items, binds XSTOKADI to them
 * through STOKKOD and then opens the lines, so a test starts with no line. One test edits a line
 * and then its item and reads the name after each step; the other reads the names once a hold on
 * the lines' controls is over.
 */
#include "framework/forms/lookupfields.h"

#include "core/dictionary/virtualfields.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"

#include <gtest/gtest.h>

using namespace vexa;
using platform::FieldType;

namespace {

/// Lines naming items by code, and the items with their names.
struct LinesAndItems : ::testing::Test
{
    platform::MemoryDataset lines;
    platform::MemoryDataset items;
    framework::LookupFields lookups;

    void SetUp() override
    {
        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 30);
        lines.addField(QStringLiteral("MIKTAR"), FieldType::Float);
        items.addField(QStringLiteral("STOKKOD"), FieldType::Text, 30);
        items.addField(QStringLiteral("CINSI"), FieldType::Text, 50);
        items.open();
        for (const auto &[code, name] : {std::pair{"VIDA", "Vida M8"}, std::pair{"SOMUN", "Somun M8"}}) {
            items.append();
            items.fieldByName(QStringLiteral("STOKKOD")).setValue(QString::fromLatin1(code));
            items.fieldByName(QStringLiteral("CINSI")).setValue(QString::fromUtf8(name));
            items.post();
        }
        // XSTOKADI is not among the fields added above; it comes from this call, made while the
        // lines are still closed.
        lookups.bind({core::lookupField(lines, "XSTOKADI", "Stok Adı", 40, {QStringLiteral("STOKKOD")}, items,
                                        {QStringLiteral("STOKKOD")}, "CINSI")});
        lines.open();
    }

    void addLine(const char *code)
    {
        lines.append();
        lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QString::fromLatin1(code));
        lines.post();
    }

    QString name() const { return lines.fieldByName(QStringLiteral("XSTOKADI")).asString(); }
};

TEST_F(LinesAndItems, TheNameFollowsTheCodeAndTheItems)
{
    addLine("VIDA");
    EXPECT_EQ(name(), QStringLiteral("Vida M8"));
    lines.edit();
    lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("SOMUN"));
    // Read before the post: the name follows the code while the line is still being edited.
    EXPECT_EQ(name(), QStringLiteral("Somun M8"));
    // A change of another field leaves the name as it is.
    lines.fieldByName(QStringLiteral("MIKTAR")).setValue(3);
    lines.post();
    EXPECT_EQ(name(), QStringLiteral("Somun M8"));
    items.locate(QStringLiteral("STOKKOD"), QStringLiteral("SOMUN"));
    items.edit();
    items.fieldByName(QStringLiteral("CINSI")).setValue(QStringLiteral("Somun M10"));
    items.post();
    EXPECT_EQ(name(), QStringLiteral("Somun M10"));
}

// Lines written while their controls are held are not filled one by one;
// the one notice at the end fills every line's name, the items' changes
// included.
TEST_F(LinesAndItems, HeldControlsFillEveryLineOnceTheyEnd)
{
    {
        // The inner block sets the end of the hold: the destructor runs at its closing brace,
        // before the names are read below.
        const platform::HeldControls held(lines);
        addLine("VIDA");
        addLine("SOMUN");
        EXPECT_EQ(name(), QString());
        items.locate(QStringLiteral("STOKKOD"), QStringLiteral("VIDA"));
        items.edit();
        items.fieldByName(QStringLiteral("CINSI")).setValue(QStringLiteral("Vida M6"));
        items.post();
    }
    lines.first();
    // VIDA was renamed during the hold, so the line shows the new name and not Vida M8.
    EXPECT_EQ(name(), QStringLiteral("Vida M6"));
    lines.next();
    EXPECT_EQ(name(), QStringLiteral("Somun M8"));
}

} // namespace
