#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::core {
struct OpenerCall;
}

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

/// How the two forms are opened: with `lsorgu` the filter dialog first;
/// `lyeni` a new row; `csorgu` narrows the list; `cDefDeger` opens a new
/// row of that code.
struct DiscountRateOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cDefDeger{};

    static DiscountRateOpening fromCall(const core::OpenerCall &call);
};

/// Open the two forms (`kartiskAc`, `kartiskvAc`); the filter dialog
/// cancelled: no form, nullptr.
Tfkartisk *kartiskAc(core::Session &session, const DiscountRateOpening &opening);
Tfkartiskv *kartiskvAc(core::Session &session, const DiscountRateOpening &opening);

} // namespace vexa::accounts
