#pragma once

#include <QList>
#include <QString>
#include <vector>

/// The figures of a diversity sizing, computed from its rows alone
/// (docs/quotation-sizing.md, "The figures").
namespace vexa::quotations {

/// What the figures read of one row of the sizing list: its kind (OK5) and
/// its quantity-multiplied columns. An empty value reads as 0.
struct SizingRow
{
    QString OK5;
    double MIKTAR = 0;
    double TOPLAMFIYAT = 0;
    double TGUC = 0;
    double DUNITEF = 0;
    double FRH02 = 0;
    double M18 = 0;
    double M16 = 0;
    double S16 = 0;
    double M14 = 0;
    double S14 = 0;
    double M12 = 0;
    double S12 = 0;
    double M10 = 0;
    double S10 = 0;
    double M8 = 0;
    double S8 = 0;
};

/// The discount and the piping and installation rate, in percent; an empty
/// field counts as 0.
struct SizingRates
{
    double discount = 0;
    double piping = 0;
};

/// One label of the sizing window: its object name, its caption (the same
/// caption stands in two groups: "Toplam"), its group and the text it shows.
struct SizingLabel
{
    QString name;
    QString group;
    QString caption;
    QString text;
};

/// The groups the labels stand in.
inline const QString CapacityGroup = QStringLiteral("Kapasite");
inline const QString OutdoorUnitsGroup = QStringLiteral("Kullanılan Dış Üniteler");
inline const QString PriceGroup = QStringLiteral("Fiyat");

/// Every figure of a sizing. Indoor rows (OK5 exactly "I") count and add
/// capacity; outdoor rows ("D") count as groups and add capacity, joints and
/// the modules; every row adds its price.
struct SizingFigures
{
    double indoorCapacity = 0;
    double outdoorCapacity = 0;
    /// The ratio as shown, at the amount decimals; 0 without outdoor capacity.
    double diversity = 0;
    bool hasOutdoorCapacity = false;
    double indoorCount = 0;
    double outdoorGroups = 0;
    /// indoorCount − outdoorGroups: negative with more groups than units.
    double indoorJoints = 0;
    double outdoorJoints = 0;
    double M18 = 0, M16 = 0, S16 = 0, M14 = 0, S14 = 0, M12 = 0, S12 = 0, M10 = 0, S10 = 0, M8 = 0, S8 = 0, FRH02 = 0;
    /// The twelve module sums together, as shown at the amount decimals.
    double outdoorTotal = 0;
    /// P, D = P × discount ÷ 100, N = P − D, B = N × piping ÷ 100, N + B.
    double price = 0;
    double discount = 0;
    double discounted = 0;
    double piping = 0;
    double grandTotal = 0;
    /// The window's labels, in the order they stand.
    QList<SizingLabel> labels;
};

/// captionyaz: the figures of `rows` (the rows the filter shows) at `rates`,
/// each label's text a number with thousands separators and `decimals`
/// decimals ("Diversite" a bare "0" without outdoor capacity).
SizingFigures captionyaz(const std::vector<SizingRow> &rows, const SizingRates &rates, int decimals);

/// The labels before the first computation: every figure "0".
QList<SizingLabel> startLabels();

} // namespace vexa::quotations
