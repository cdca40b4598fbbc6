#include "quotations/texts/linedescriptions.h"

#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

/// A line set of the three descriptions, each holding its old text, on a
/// stock card VIDA with all seven texts.
class LineDescriptions : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA, STOKDETAY, CINSI2, ACIKLAMA2, STOKDETAY2, STOKDETAY3) VALUES "
                  "('VIDA', 'Vida', 'M8 vida', 'Uzun 1', 'Vida 2', 'M8 vida 2', 'Uzun 2', 'Uzun 3')"_s);
        for (const QString &field : quotations::lineDescriptions())
            lines.addField(field, platform::FieldType::Text);
        lines.open();
        lines.append();
        for (const QString &field : quotations::lineDescriptions())
            lines.fieldByName(field).setValue(u"eski"_s);
        lines.post();
    }

    /// The three descriptions of the line.
    QStringList texts() const
    {
        QStringList out;
        for (const QString &field : quotations::lineDescriptions())
            out << lines.fieldByName(field).asString();
        return out;
    }

    platform::MemoryDataset lines;
};

// Each stock text goes into the description of its target, in place of
// what it held; a blank column or code, another target or a missing card
// leave the others as they were.
TEST_P(LineDescriptions, AStockTextReplacesTheDescriptionOfItsTarget)
{
    const struct
    {
        const char *column;
        const char *stock;
        const char *target;
        QStringList texts;
    } cases[] = {
        {"STOKDETAY3", "VIDA", "2", {u"eski"_s, u"Uzun 3"_s, u"eski"_s}},
        {"CINSI", "VIDA", "1", {u"Vida"_s, u"eski"_s, u"eski"_s}},
        {"ACIKLAMA2", "VIDA", "3", {u"eski"_s, u"eski"_s, u"M8 vida 2"_s}},
        {"CINSI", "YOK", "1", {QString(), u"eski"_s, u"eski"_s}},
        {"CINSI", "", "1", {u"eski"_s, u"eski"_s, u"eski"_s}},
        {"", "VIDA", "1", {u"eski"_s, u"eski"_s, u"eski"_s}},
        {"CINSI", "VIDA", "4", {u"eski"_s, u"eski"_s, u"eski"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.stock + " " + c.target);
        if (lines.isEditing())
            lines.cancel();
        quotations::AciklamaEkle(session(), lines, QLatin1String(c.column), QLatin1String(c.stock), QLatin1String(c.target));
        EXPECT_EQ(texts(), c.texts);
    }
    // The stock texts of the menus, in their order.
    QStringList columns;
    for (const quotations::StockText &text : quotations::stockTexts())
        columns << QLatin1String(text.column);
    EXPECT_EQ(columns, (QStringList{u"CINSI"_s, u"ACIKLAMA"_s, u"STOKDETAY"_s, u"CINSI2"_s, u"ACIKLAMA2"_s, u"STOKDETAY2"_s,
                                    u"STOKDETAY3"_s}));
}

// A column the stock card does not have is named and nothing is read or
// written.
TEST_P(LineDescriptions, AColumnOutsideTheDictionaryIsRefusedByName)
{
    messages.clear();
    for (const char *column : {"YOKALAN", "CINSI FROM STOK; DELETE"}) {
        EXPECT_THROW(quotations::AciklamaEkle(session(), lines, QLatin1String(column), u"VIDA"_s, u"1"_s), platform::Abort);
        EXPECT_EQ(messages.lastText(), u"Stok kartında %1 alanı yok"_s.arg(QLatin1String(column)));
    }
    EXPECT_EQ(texts(), (QStringList{u"eski"_s, u"eski"_s, u"eski"_s}));
    EXPECT_FALSE(lines.isEditing());
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(LineDescriptions);
