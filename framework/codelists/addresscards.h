#pragma once

#include "framework/forms/codecardopening.h"
#include "framework/forms/tfbaseformdbm.h"

namespace vexa::framework {

/// What sets one card of the address vocabulary apart from the others.
struct AddressCardKind
{
    /// How the card reads its default value.
    enum class Default {
        Whole,       ///< the whole text is the code
        CodeAndCity, ///< "code;city": the text after the first ";" is the city (SEHIR)
    };

    QString table;
    QString module;
    QString screen;
    /// The title of the card's filter dialog.
    QString filterTitle;
    Default defaultValue = Default::Whole;
    /// New rows start in the firm's country (parameter "CAR_ULKE").
    bool inFirmCountry = false;
    /// A caption the card keeps whatever its screen design says; empty: the design's.
    QString caption;
};

/// A card of the countries, cities, districts or neighbourhoods: the base
/// form over its table, whose rows change only while the firm allows it
/// (parameter "OKODCHNGE"), opened on a default code where the opener gives
/// one.
class AddressCard : public TfBaseFormDBM
{
public:
    /// The default value the card opens on, on a new record of the entry page.
    QString DefDeger;

    const AddressCardKind &kind() const { return m_kind; }

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void btniptalClick() override;

protected:
    AddressCard(core::Session &session, AddressCardKind kind, const QString &name, QWidget *parent);

private:
    AddressCardKind m_kind;
};

/// The countries (ULKE).
class TfUlke final : public AddressCard
{
public:
    explicit TfUlke(core::Session &session, QWidget *parent = nullptr);
};

/// The cities (SEHIR).
class TfSehir final : public AddressCard
{
public:
    explicit TfSehir(core::Session &session, QWidget *parent = nullptr);
};

/// The districts (ILCE), each in a city.
class Tfilce final : public AddressCard
{
public:
    explicit Tfilce(core::Session &session, QWidget *parent = nullptr);
};

/// The neighbourhoods (SEMT), each in a city.
class Tfsemt final : public AddressCard
{
public:
    explicit Tfsemt(core::Session &session, QWidget *parent = nullptr);
};

// The openers (`ulkeAc`, `sehirAc`, `ilceAc`, `semtAc`): with `lsorgu` the
// filter dialog first (cancelled: no card, nullptr).
TfUlke *ulkeAc(core::Session &session, const CodeCardOpening &opening);
TfSehir *sehirAc(core::Session &session, const CodeCardOpening &opening);
Tfilce *ilceAc(core::Session &session, const CodeCardOpening &opening);
Tfsemt *semtAc(core::Session &session, const CodeCardOpening &opening);

} // namespace vexa::framework
