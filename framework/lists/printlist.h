#pragma once

#include "framework/lists/nameddataset.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// The output a print list produces.
enum class TDokumTipleri { dtForm, dtExcel, dtWord };

/// What a document form hands the print list ("Rapor Listesi"): the design
/// code and kind, the document's datasets and the output options. A form
/// builds one request and prints through it as well ("Yazdır"), so both
/// see the same datasets. The datasets and the sending form belong to the
/// caller and outlive the call.
struct PrintListRequest
{
    QString FRkodu;
    /// "F" form designs, "R" report designs.
    QString FcSecDiz;
    platform::Dataset *FDSetDetail = nullptr;
    platform::Dataset *FDSetMaster = nullptr;
    /// A dataset the output engines position on a key (usually the account).
    platform::Dataset *FLocateDataSetName = nullptr;
    QString FLocateDataSetKeyField;
    QVariant FLocateDataSetKeyValue;
    /// The sender's datasets under the names its designs' DOSYA gives them.
    QList<NamedDataset> datasets;
    QPointer<QWidget> FSenderForm;
    /// The sending form's kind for the document chooser ("Turetimhar").
    QString FSenderKind;
    TDokumTipleri FDokumTipi = TDokumTipleri::dtForm;
    QString FcDefBelgeAdi;
    double FnMasterFisNo = 0;
    bool FlMultiRecord = false;
    double FnPrjNo = 0;
};

/// Shows the print list for a request and returns when the user closed it.
using PrintListOpener = std::function<void(core::Session &, const PrintListRequest &)>;

/// The print list, a part of the application's registry: it comes with the
/// printing subsystem, which registers its opener at start-up; until then
/// there is none.
struct PrintList
{
    PrintListOpener opener;
};

/// The design item of a document form: gives the firm the shipped designs
/// of the request's code and kind when it has none yet (seedDesigns), then
/// shows the print list modally. Without a registered print list it warns
/// "Rapor listesi kullanılamıyor", copies nothing and returns false.
bool RaporListesiAc(core::Session &session, const PrintListRequest &request);

} // namespace vexa::framework
