#pragma once

#include <QString>

namespace vexa::core {

/// The firm's number and currency settings a session works with: how many
/// decimals amounts, quantities, rates and prices take, the four session
/// currencies (DovKod1 is the local one) and the telephone mask. A session
/// slot (`session.slot<Formats>()`), loaded by AyarlariYukle.
struct Formats
{
    int CarDec = 0;
    int StkMikDec = 0;
    int CarDovDec = 0;
    int BFiyatDec = 0;
    int CarDecTeklif = 0;
    int BFiyatDecTek = 0;

    QString DovKod1, DovKod2, DovKod3, DovKod4;
    QString DovAd1, DovAd2, DovAd3, DovAd4;

    QString TelFormat;
};

} // namespace vexa::core
