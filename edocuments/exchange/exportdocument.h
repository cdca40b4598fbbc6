#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::edocuments {

struct ExportKind;

/// The accounting package's file of `kind` (exportkinds.h): the root
/// element and, for each of the records `recNos` of the listing `list` in
/// that order, its record element (`AR_AP`, `ITEM`, `INVOICE`, `DISPATCH`)
/// with every element of its layout, also when empty. A record's own values
/// are the listing's; an invoice's or waybill's lines are read from
/// `STOKHAR` (by `FISNO`, a waybill's by `IFISNO`, in the order of their
/// keys) and an invoice line's two accounts looked up (lineaccounts.h).
/// `exportTime` is the server's time the file is written at. The bytes are
/// ISO-8859-9 (latin5xml.h). Throws DbError.
QByteArray exportDocument(core::Session &session, const ExportKind &kind, const platform::Dataset &list,
                          const QList<int> &recNos, const QDateTime &exportTime);

} // namespace vexa::edocuments
