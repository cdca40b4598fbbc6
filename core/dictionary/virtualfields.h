#pragma once

#include "platform/data/fieldtype.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::platform {
class Dataset;
}

namespace vexa::core {

class Session;

/// A lookup field that YDBLOOKUP defines for a form: a field `name` of
/// `dataset` whose value is `resultField` of the `lookupDataset` row whose
/// `lookupKeyFields` equal the dataset's `keyFields`, pair by pair.
/// The form resolves it; the datasets are the form's, checked to exist.
struct LookupField
{
    platform::Dataset *dataset = nullptr;
    QString name;
    platform::FieldType type = platform::FieldType::Text;
    int size = 0;
    QString label;
    QStringList keyFields;
    platform::Dataset *lookupDataset = nullptr;
    QStringList lookupKeyFields;
    QString resultField;
};

/// A text lookup field `name` of `dataset`, labelled and as wide as shown:
/// the `result` of the `source` row whose `sourceKeys` equal its `keys`.
LookupField lookupField(platform::Dataset &dataset, const char *name, const char *label, int width,
                        const QStringList &keys, platform::Dataset &source, const QStringList &sourceKeys,
                        const char *result);

/// The form's dataset component of that name, or nullptr.
using FindDataset = std::function<platform::Dataset *(const QString &componentName)>;

/// A form's name without the suffix "_1" … "_12" of a second or later copy.
QString formBaseName(const QString &formName);

/// The active lookup fields (AKTIF "E") of the form's base name (compared
/// ignoring case), in YDBLOOKUP's order: F rows float, I integer, any other
/// letter text, of size BOY, labelled DOSYA + FFIELD. A row whose dataset or
/// lookup dataset the form lacks, or whose name the dataset already has,
/// warns FFIELD + " sanal alanı oluşturulamadı" and is left out.
QList<LookupField> SanalAlanOlustur(Session &session, const QString &formName, const FindDataset &findDataset);

} // namespace vexa::core
