#pragma once

#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}

/// The code mappings the e-documents read (docs/edocuments.md, "Code
/// mappings"): a unit of the firm and its e-document unit code
/// (`STOKBIRIMEF`), and per account the firm's stock code beside the other
/// party's code and name (`STOKDEFM`, `STOKDEFH`). Units and codes compare
/// as the columns do, by the Turkish rules and without letter case ("kilo"
/// finds "KİLO"). Where several rows match, each lookup takes the first in
/// the order of its table's key (`BIRIM`, `REFNO`), so the answer never
/// depends on how the server happens to return them. Every value is a
/// bound parameter.
namespace vexa::edocuments {

/// The e-document unit code (`BIRIMEF`) of the unit `birim`; empty when the
/// unit has no row.
QString BirimKodu(core::Session &session, const QString &birim);

/// The first unit of the lines of the slip `fisno` (in line order) that has
/// no row in `STOKBIRIMEF` (a line without a unit gives an empty one);
/// nothing when every unit has one. A row whose code is empty counts. A
/// waybill's lines hold its key in `IFISNO` (`lineKey`).
std::optional<QString> EslenmeyenBirim(core::Session &session, double fisno,
                                       const QString &lineKey = QStringLiteral("FISNO"));

/// The unit (`BIRIM`) whose e-document code is `unitCode`, for a received
/// document; empty when none has it.
QString BirimGeri(core::Session &session, const QString &unitCode);

/// The other party's code (`STOKKODK`) of our stock code `cAStokKod` among
/// the mappings of account `cAKodu`; empty when none.
QString AliciStokKod(core::Session &session, const QString &cAKodu, const QString &cAStokKod);
/// Our stock code of the other party's code `cAStokKod` of account
/// `cAKodu`; empty when none.
QString SaticiStokKod(core::Session &session, const QString &cAKodu, const QString &cAStokKod);
/// Our stock code of the other party's item name `cKAciklama` of account
/// `cAKodu`; empty when none.
QString SaticiStokKod2(core::Session &session, const QString &cAKodu, const QString &cKAciklama);

} // namespace vexa::edocuments
