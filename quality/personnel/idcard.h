#pragma once

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform::report {
struct Report;
}

namespace vexa::quality {

/// The personnel ID card, each side a report of one person: every text the
/// card prints (the person's columns, the partner's or the firm's name, the
/// lines of the back, the picture files) is a typed variable of the report,
/// never text of a template.
///
/// The front needs the ID number BARKOD ("Personel kimlik no giriniz") and
/// the three pictures, checked in the order top (KIMLIKUST), bottom
/// (KIMLIKALT), photo: a file missing or not readable as a picture is
/// refused. It draws the top picture across the card's head, the bottom one
/// across its foot and the photo on the left between them. The back needs
/// the ID number. A refusal is told and gives no report.
std::optional<platform::report::Report> idCardFront(core::Session &session, const QString &pkodu,
                                                    const QString &photoFile);
std::optional<platform::report::Report> idCardBack(core::Session &session, const QString &pkodu);

} // namespace vexa::quality
