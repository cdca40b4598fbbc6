#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::accounts {

/// What tells the two discount-code definitions apart.
struct DiscountCodeTable
{
    QString table;
    QString module;
    QString screen;
    /// The code column, which a default code fills.
    QString code;
};

/// A discount-code definition form: its table, module right and screen;
/// a default code (`FDefDeger`) opens a new row of that code.
class DiscountCodeForm : public framework::TfBaseFormDBM
{
public:
    /// A code to open a new row of, on the entry page.
    QString FDefDeger;

    void MasterShow() override;

protected:
    DiscountCodeForm(core::Session &session, DiscountCodeTable table, QWidget *parent);

private:
    DiscountCodeTable m_table;
};

/// The discount codes of the account cards (KARTISK, "İskonto Oranları"):
/// a rate outside 0 … 99 % is refused ("İskonto oranlarını düzeltiniz").
class Tfkartisk final : public DiscountCodeForm
{
public:
    explicit Tfkartisk(core::Session &session, QWidget *parent = nullptr);

    void dSetBeforePostCheck() override;
};

/// The due-based discount codes of the quotations (KARTISKV, "Vade Bazlı
/// İskonto Oranları"); any rate is taken.
class Tfkartiskv final : public DiscountCodeForm
{
public:
    explicit Tfkartiskv(core::Session &session, QWidget *parent = nullptr);
};

/// Open the two forms: with `lsorgu` the filter dialog first (cancelled: no
/// form, nullptr); `lyeni` a new row; `csorgu` narrows the list;
/// `cDefDeger` opens a new row of that code.
Tfkartisk *kartiskAc(core::Session &session, bool lsorgu, bool lyeni, const platform::SqlCondition &csorgu,
                     const QString &cDefDeger);
Tfkartiskv *kartiskvAc(core::Session &session, bool lsorgu, bool lyeni, const platform::SqlCondition &csorgu,
                       const QString &cDefDeger);

} // namespace vexa::accounts
