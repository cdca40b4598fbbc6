#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// The number pattern of a decimals setting: ",0." and that many "0"
/// (thousands separators, exactly those decimals).
QString numberFormat(int decimals);

/// The session's decimals for a float field of that name (exact,
/// case-sensitive): quantities, rates, unit prices, otherwise amounts.
int decimalsForField(const core::Session &session, const QString &fieldName);

/// Quantity format on every float field, "0" on every whole-number field
/// (DisplayFormatter::isWholeNumber: integers, keys, numbers by name).
void MiktarFormatAyarla(platform::Dataset &dataset, const core::Session &session);
/// Float fields by name (decimalsForField), "0" on whole-number fields;
/// other fields keep their formats.
void FormatAyarlaUni(platform::Dataset &dataset, const core::Session &session);
/// The in-memory datasets take the same rule: there is one dataset class.
inline void FormatAyarlaJvMem(platform::Dataset &dataset, const core::Session &session)
{
    FormatAyarlaUni(dataset, session);
}
inline void FormatAyarlaDxMem(platform::Dataset &dataset, const core::Session &session)
{
    FormatAyarlaUni(dataset, session);
}

} // namespace vexa::framework
