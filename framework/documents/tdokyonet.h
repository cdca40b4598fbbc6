#pragma once

#include <QFrame>
#include <QStringList>
#include <memory>

class QToolButton;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {

class DocumentDropGrid;
class GridLevel;

/// The attachment panel a record's form places on a page of its entry
/// screen: it lists the stored documents of the current record (list design
/// "L_BELGE") and adds, opens, deletes, describes and saves them elsewhere;
/// files dropped on its grid are stored for the record. It lists nothing
/// until the host calls Dokuman_Refresh, which the host does whenever its
/// record changes (the entry or document page shown, a new record, a cancel
/// or a delete).
class TDokYonet : public QFrame
{
public:
    explicit TDokYonet(core::Session &session, QWidget *parent = nullptr);
    ~TDokYonet() override;

    /// The owning record's dataset.
    platform::Dataset *DokMasterDataSet = nullptr;
    /// The owner's BELGE key columns and, position for position, the
    /// owner's fields that give their values. The first pair selects the
    /// listed documents; every pair but YETSER is written into a new row.
    QStringList DokBelgeDataSetFields;
    QStringList DokMasterDataSetFields;

    /// The listed rows.
    platform::QueryDataset &DokDataSet() const;

    /// Lists the documents of the owner's current record: "Döküman
    /// yönetiminde alanlar tanımlı değil" without key lists, "Döküman
    /// yönetimi için tanımlanan alan adetleri birbirine eşit değil" for
    /// lists of different lengths (the list then stays as it was); nothing
    /// while the owner has no record.
    void Dokuman_Refresh();

    // The commands, under the design's names.
    /// Asks a file and its description and stores it in a folder the user
    /// picks.
    void sbDokEkleClick();
    void sbDokAcClick();
    /// Deletes the row, after the question; the file stays in the store.
    void sbDokSilClick();
    /// The properties form of the row.
    void sbDokDuzeltClick();
    /// Copies the stored file to a file the user names.
    void sbDokSaveClick();
    /// Stores dropped files, then lists again.
    void filesDropped(const QStringList &files);

    QFrame *pnlDokCommand;
    QToolButton *sbDokEkle;
    QToolButton *sbDokAc;
    QToolButton *sbDokSil;
    QToolButton *sbDokDuzelt;
    QToolButton *sbDokSave;
    DocumentDropGrid *gridDok2;
    GridLevel &cxGrid1DBTableView1() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
