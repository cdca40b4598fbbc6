#pragma once

#include "framework/lists/nameddataset.h"
#include "printing/office/templatetarget.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
struct ChooserRequest;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::printing {

class WordDocument;

/// Opens a template, read whole.
using WordOpener = std::function<std::unique_ptr<WordDocument>(const QString &path)>;

/// One record written into a Word template (`WordDokum`'s arguments).
struct WordDokumRequest
{
    /// The record's header; a record not saved is refused.
    platform::Dataset *DSetMaster = nullptr;
    /// The datasets the template may name, under their names: the header,
    /// the lines and whatever else the caller prepared ("teklif", "tekhar",
    /// "kart", "TekharAcikPaket" …). Nothing else is looked for.
    QList<framework::NamedDataset> datasets;
    /// A dataset put on the row whose LocateKeyField starts with
    /// LocateKeyValue (ignoring case) while the template is filled, and
    /// back on its row (or closed again) afterwards.
    platform::Dataset *LocateDataSet = nullptr;
    QString LocateKeyField;
    QString LocateKeyValue;
    /// The chooser's document name (its characters a file name cannot hold
    /// become blanks, chooseTarget), the record's key and project.
    QString cDefBelgeAdi;
    QVariant vMasterFisNo;
    double nPrjNo = 0;
    /// The window the dialogs belong to, and its kind for the chooser
    /// ("Tfteklif": the record's key column and the template).
    QWidget *sender = nullptr;
    QString senderKind;
    /// A personnel card's code; a quotation's cost study.
    QString cPKodu;
    bool lMaliyet = false;
    /// The mail's addresses (";" between several) and subject.
    QString cMailAdres;
    QString cKonu;
    /// The chooser and the document; unset: "Belge Seçim" and the .docx layer.
    TemplateChooser chooser;
    WordOpener openDocument;
};

/// Fills the template the user picks with one record and shows the document
/// or mails it ("Döküm Yolunu Seçiniz"). The document is written beside its
/// target and takes the target's place, registered in the document store,
/// only once whole; a failure removes a new one and says "İşlem sırasında
/// bir hata oluştu" and why, so no half-filled document and no BELGE row is
/// left.
void WordDokum(core::Session &session, const WordDokumRequest &request);

} // namespace vexa::printing
