/*
 * Adds up the sizing rows into capacities, unit counts and prices, and puts the figures into text
 * for the window. captionyaz makes one pass over the rows, derives the remaining figures from the
 * sums and then builds the labels from a fixed table that ties each label to a SizingFigures
 * member. startLabels uses the same table with zeros, so both sets have the same labels in the
 * same order.
 */
#include "quotations/tools/sizing/sizingfigures.h"

#include "core/text/rounding.h"
#include "framework/grid/displayformats.h"
#include "platform/data/displayformatter.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// A label of the window: its name, group, caption and the figure it shows.
struct LabelOf
{
    const char16_t *name;
    QString group;
    const char16_t *caption;
    // A pointer to member, so one table can serve any SizingFigures object and a label can be
    // recognised by the figure it shows.
    double SizingFigures::*figure;
};

/// The labels in the order they stand.
const std::vector<LabelOf> &labelTable()
{
    using F = SizingFigures;
    static const std::vector<LabelOf> table{
        {u"lblIcKapasite", CapacityGroup, u"İç Ünite Kapasite Toplamı", &F::indoorCapacity},
        {u"lblDisKapasite", CapacityGroup, u"Dış Ünite Kapasite Toplamı", &F::outdoorCapacity},
        {u"lblDiversite", CapacityGroup, u"Diversite", &F::diversity},
        {u"lblIcSayi", CapacityGroup, u"İç Ünite Sayısı", &F::indoorCount},
        {u"lblDisGrup", CapacityGroup, u"Dış Ünite Grup Sayısı", &F::outdoorGroups},
        {u"lblIcJoint", CapacityGroup, u"Gerekli İç Ünite Joint Sayısı", &F::indoorJoints},
        {u"lblDisJoint", CapacityGroup, u"Gerekli Dış Ünite Joint Sayısı", &F::outdoorJoints},
        {u"lbl18Hp", OutdoorUnitsGroup, u"18 Hp", &F::M18},
        {u"lbl16Hp", OutdoorUnitsGroup, u"16 Hp", &F::M16},
        {u"lbl14HpMaster", OutdoorUnitsGroup, u"14 Hp Master", &F::M14},
        {u"lbl14HpSlave", OutdoorUnitsGroup, u"14 Hp Slave", &F::S14},
        {u"lbl12Hp", OutdoorUnitsGroup, u"12 Hp", &F::M12},
        {u"lblFRH02", OutdoorUnitsGroup, u"FRH02", &F::FRH02},
        {u"lbl10HpMaster", OutdoorUnitsGroup, u"10 Hp Master", &F::M10},
        {u"lbl10HpSlave", OutdoorUnitsGroup, u"10 Hp Slave", &F::S10},
        {u"lbl8HpSlave", OutdoorUnitsGroup, u"8 Hp Slave", &F::S8},
        {u"lblDisToplam", OutdoorUnitsGroup, u"Toplam", &F::outdoorTotal},
        {u"lblToplam", PriceGroup, u"Toplam", &F::price},
        {u"lblIskonto", PriceGroup, u"Tarafınıza Özel İskonto", &F::discount},
        {u"lblIskontolu", PriceGroup, u"İskontolu Toplam Fiyat", &F::discounted},
        {u"lblBorulama", PriceGroup, u"Borulama ve Montaj Bedeli", &F::piping},
        {u"lblGenelToplam", PriceGroup, u"Genel Toplam", &F::grandTotal},
    };
    return table;
}

QList<SizingLabel> labels(const std::function<QString(const LabelOf &)> &text)
{
    QList<SizingLabel> out;
    for (const LabelOf &label : labelTable())
        out << SizingLabel{QString::fromUtf16(label.name), label.group, QString::fromUtf16(label.caption), text(label)};
    return out;
}

} // namespace

SizingFigures captionyaz(const std::vector<SizingRow> &rows, const SizingRates &rates, int decimals)
{
    SizingFigures f;
    for (const SizingRow &row : rows) {
        // The kind is compared exactly. A row with another kind, blank or with spaces around it,
        // adds to the price at the end of the loop and to nothing else.
        if (row.OK5 == QLatin1String("I")) {
            f.indoorCount += row.MIKTAR;
            f.indoorCapacity += row.TGUC;
        } else if (row.OK5 == QLatin1String("D")) {
            f.outdoorGroups += row.MIKTAR;
            f.outdoorCapacity += row.TGUC;
            f.outdoorJoints += row.DUNITEF;
            f.M18 += row.M18;
            f.M16 += row.M16;
            f.S16 += row.S16;
            f.M14 += row.M14;
            f.S14 += row.S14;
            f.M12 += row.M12;
            f.S12 += row.S12;
            f.M10 += row.M10;
            f.S10 += row.S10;
            f.M8 += row.M8;
            f.S8 += row.S8;
            f.FRH02 += row.FRH02;
        }
        f.price += row.TOPLAMFIYAT;
    }
    // The test keeps the division from a zero divisor: 45 indoor over 50 outdoor gives 0.9, while
    // no outdoor capacity gives 0.
    f.hasOutdoorCapacity = f.outdoorCapacity > 0;
    // What the header stores is the figure as the window shows it.
    f.diversity = f.hasOutdoorCapacity ? core::Yuvarla(decimals, f.indoorCapacity / f.outdoorCapacity) : 0;
    // 12 indoor units in 2 outdoor groups need 10 joints.
    f.indoorJoints = f.indoorCount - f.outdoorGroups;
    // Rounded here because the header takes this figure as it is, unlike the price amounts below.
    f.outdoorTotal = core::Yuvarla(decimals, f.M18 + f.M16 + f.S16 + f.M14 + f.S14 + f.M12 + f.S12 + f.M10 + f.S10 + f.M8
                                                 + f.S8 + f.FRH02);
    // At a price of 1000 with rates 10 and 5, the discount is 100, the discounted price 900, the
    // piping 45 and the grand total 945. These stay unrounded; the rounding is done for the label
    // text.
    f.discount = f.price * rates.discount / 100;
    f.discounted = f.price - f.discount;
    f.piping = f.discounted * rates.piping / 100;
    f.grandTotal = f.discounted + f.piping;

    const QString format = framework::numberFormat(decimals);
    f.labels = labels([&](const LabelOf &label) {
        // Without outdoor capacity the label is a plain 0 that bypasses the number format.
        if (label.figure == &SizingFigures::diversity && !f.hasOutdoorCapacity)
            return u"0"_s;
        return platform::DisplayFormatter::formatNumber(core::Yuvarla(decimals, f.*label.figure), format);
    });
    return f;
}

QList<SizingLabel> startLabels()
{
    return labels([](const LabelOf &) { return u"0"_s; });
}

} // namespace vexa::quotations
