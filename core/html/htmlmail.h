#pragma once

#include <QString>

namespace vexa::core {

/// The texts a fragment of the notification mail takes; each fragment reads
/// only those it shows.
struct HtmlMailMetinleri
{
    QString text1 = {};
    QString text2 = {};
    QString text3 = {};
    QString text4 = {};
    QString text5 = {};
    QString imageSrc = {}; ///< picture address; the picture cell is left out when it is blank
};

/// One fragment of the HTML layout shared by the notification mails, its
/// lines each ended by CR LF. `kind` is one of "PAGEHEADER", "PAGELOGO",
/// "PAGEHEAD", "TABLEHEAD", "TABLEADD", "TABLEADD5", "TABLEFOOTER",
/// "PAGEFOOTER" (exact case); any other kind gives empty text. The texts are
/// HTML-escaped, so a value shows as typed and cannot inject markup; a line
/// break in a text (LF, CR or CR LF) is written as <br>.
QString HtmlMailParcaAl(const QString &kind, const HtmlMailMetinleri &texts = {});

} // namespace vexa::core
