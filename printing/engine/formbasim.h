#pragma once

#include "printing/engine/documentdata.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::printing {

/// What a document form prints: its design code and number, its datasets
/// and where the print goes.
struct FormBasimRequest
{
    /// The design code ("F_CAR1").
    QString cRKodu;
    /// The design number; empty: the default design.
    QString cRapNo;
    /// The document's lines (the header itself for one-record documents).
    platform::Dataset *DSetDetail = nullptr;
    /// The document's header; it must not be editing.
    platform::Dataset *DSetMaster = nullptr;
    /// A dataset positioned on LocateKeyValue while printing (the account),
    /// and put back afterwards.
    platform::Dataset *LocateDataSet = nullptr;
    QString LocateKeyField;
    QString LocateKeyValue;
    /// The sender's datasets under the names the design's DOSYA gives them.
    QList<NamedDataset> datasets;
    /// The parent of the dialogs.
    QWidget *sender = nullptr;
    /// "E" preview, "Y" printer, "M" mail, "S" the lines back; empty: ask.
    QString cDokum;
    /// The printer's page length; 0: the design's.
    int nSayfaBoyu = 0;
};

/// Prints one document through its form design, page by page, to the
/// destination. Returns the lines of the last page for "S" (no empty
/// lines), nothing otherwise. A header still being edited is refused with
/// "Önce kaydetmelisiniz."; a missing design, a position off the page or a
/// field a dataset lacks throw UserError, pages delivered staying
/// delivered; a printer the user gave up on throws Abort. The datasets are
/// left as found: the locate dataset back on its record (or closed), the
/// lines on their first.
QStringList FormBasim(core::Session &session, const FormBasimRequest &request);

} // namespace vexa::printing
