#pragma once

#include "framework/forms/listreportwindow.h"

class QLabel;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

struct MonthlyDistributionOptions;

/// How a monthly distribution opens: `cTur` "A" for purchases, anything
/// else for sales.
struct MonthlyOpening
{
    QString cTur = QStringLiteral("S");

    static MonthlyOpening fromCall(const core::OpenerCall &call);
};

/// "Aylık Satış Raporu" / "Aylık Alım Raporu": per stock item the year's
/// sales (or purchases) less their returns in a column per month and the
/// total, under the conditions of query block STOK_AYLIK (list design
/// L_STOK_AYLIK). The per-account window derives from it.
class Tfstok_ayliksatrap : public framework::ListReportWindow
{
public:
    Tfstok_ayliksatrap(core::Session &session, const MonthlyOpening &opening, QWidget *parent = nullptr);

    const QString cTur;

    /// mastershow: the caption by the kind, the year of the working date.
    void FormShow() override;
    virtual MonthlyDistributionOptions options() const;
    /// "Rapor" of the conditions: reads the rows and previews them in the
    /// fixed layout of what a row is (by stock, by account, by account
    /// group) under printedTitle() and the year; the conditions stay.
    void tbRapor3Click();
    /// "Rapor" of the list: asks for a title, then the grid's report.
    void tbRapor1Click();
    /// "Kayıt Sayısı : " and the rows listed.
    QLabel &lblKayitsay() const;

protected:
    Tfstok_ayliksatrap(core::Session &session, const framework::ListReportDeclaration &declaration,
                       const MonthlyOpening &opening, QWidget *parent);
    /// Reads the rows, quantities in the quantity decimals ("Miktar Bazlı")
    /// or each amount in its own, and counts them.
    void SorguAc() override;
    virtual QString caption() const;
    /// The title of the conditions' report.
    virtual QString printedTitle() const;

private:
    QLabel *m_count;
};

/// "Cari Bazlı Aylık Satış Raporu" / "… Alım Raporu": a row per account or
/// per account group (query block STOK_AYLIK2, list design L_STOK_AYLIK2),
/// always of net amounts.
class Tfstok_aylikrap_cari : public Tfstok_ayliksatrap
{
public:
    Tfstok_aylikrap_cari(core::Session &session, const MonthlyOpening &opening, QWidget *parent = nullptr);

    MonthlyDistributionOptions options() const override;
    /// "Rapor Türü" changed: "Cari Grup Kod Bazlı" disables and clears the
    /// account range, "Cari Kod Bazlı" enables it.
    void ComboBox1Click();

protected:
    QString caption() const override;
    /// By account groups the title says "(Cari Bazlı)".
    QString printedTitle() const override;
};

Tfstok_ayliksatrap *stok_ayliksatrapAc(core::Session &session, const MonthlyOpening &opening);
Tfstok_aylikrap_cari *stok_aylikrap_cariAc(core::Session &session, const MonthlyOpening &opening);

} // namespace vexa::stock
