#pragma once

#include "printing/excel/excelfill.h"
#include "printing/office/templatetarget.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vexa::framework {
struct ChooserRequest;
}

namespace vexa::printing {

class Sheet;

/// Opens the sheet of a workbook file.
using SheetOpener = std::function<std::unique_ptr<Sheet>(const QString &path)>;

/// One document written into an Excel template.
struct ExcelDokumRequest
{
    /// The design code ("F_XLSFAT1") and number; empty: the default design.
    QString cRKodu;
    QString cRapNo;
    ExcelData data;
    /// A dataset positioned on LocateKeyValue while the cells are written
    /// (the account), and put back afterwards.
    platform::Dataset *LocateDataSet = nullptr;
    QString LocateKeyField;
    QString LocateKeyValue;
    /// The chooser's document name (its characters a file name cannot hold
    /// become blanks, chooseTarget), the record's key and project.
    QString cDefBelgeAdi;
    double nMasterFisNo = 0;
    double nPrjNo = 0;
    /// The sending form's kind for the chooser ("Turetimhar"); a personnel
    /// card's code.
    QString senderKind;
    QString cpKodu;
    QWidget *sender = nullptr;
    QString cMailAdres;
    /// The chooser and the sheet; unset: "Belge Seçim" and the xlsx sheet.
    TemplateChooser chooser;
    SheetOpener openSheet;
};

/// Fills a copy of the template the user picks with one document and shows
/// it or mails it. The copy is written beside its target and takes the
/// target's place, registered in the document store, only once it was
/// saved; any failure removes it (the error reaches the caller as a
/// UserError), so no half-filled workbook and no BELGE row is left.
void ExcelDokum(core::Session &session, const ExcelDokumRequest &request);

} // namespace vexa::printing
