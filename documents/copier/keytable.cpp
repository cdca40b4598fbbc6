#include "documents/copier/keytable.h"

#include <array>

namespace vexa::documents {

namespace {

struct KeyRow
{
    const char *table;
    const char *counter;
    const char *column;
};

// ARZ_OTO, RECM and RECH are written by no kind yet; their keys stand here
// so that a later kind finds them.
constexpr std::array<KeyRow, 17> keyRows{{
    {"STKFIS", "STOKFIS", "FISNO"},
    {"STOKHAR", "SHREFNO", "REFNO"},
    {"IRSM", "IRSMREFNO", "FISNO"},
    {"SIPM", "SIPNO", "SIPNO"},
    {"SIPH", "SIPHNO", "SIPHNO"},
    {"TEKLIF", "TEKLIFFISNO", "FISNO"},
    {"TEKHAR", "TEKHARREFNO", "REFNO"},
    {"FIRSAT", "FIRSATFISNO", "FISNO"},
    {"FIRSATH", "FIRSATHREFNO", "REFNO"},
    {"ARZ", "AFIS", "AFIS"},
    {"ARZ_OTO", "AFIS_OTO", "AFIS"},
    {"STOKHAR_ARZ", "STOKHAR_ARZ", "REFNO"},
    {"RECM", "RREFNOM", "RREFNOM"},
    {"RECH", "RREFNO", "RREFNO"},
    {"SEREGITIM", "EGNO", "EGNO"},
    {"MHFISM", "MHFISMFISNO", "FISNO"},
    {"MHFISH", "MHFISHREFNO", "REFNO"},
}};

} // namespace

std::optional<CopyKey> copyKeyOf(const QString &table)
{
    for (const KeyRow &row : keyRows) {
        if (table == QLatin1String(row.table))
            return CopyKey{QLatin1String(row.counter), QLatin1String(row.column)};
    }
    return std::nullopt;
}

} // namespace vexa::documents
