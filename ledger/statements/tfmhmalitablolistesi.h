#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QAction;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class DataGrid;
}

namespace vexa::platform {
class Database;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::ledger::statements {

/// "Mali Tablo Listesi": the templates of one statement kind, read-only in
/// the grid of the list design "L_MHMALIM"; opens, adds, copies and deletes
/// them. A kind without templates gets its defaults when the list first
/// reads it.
class TfmhMalitabloListesi final : public QDialog
{
public:
    /// What writes the default templates of a kind (MaliTabloVarsayilanOlustur).
    using DefaultsWriter = std::function<void(platform::Database &, const QString &kind)>;
    /// What opens the editor of a template (mhMaliTabloAc).
    using EditorOpener = std::function<void(core::Session &, const QString &kind, double fisno)>;

    TfmhMalitabloListesi(core::Session &session, DefaultsWriter defaults, QWidget *parent = nullptr);
    ~TfmhMalitabloListesi() override;

    /// The statement kind shown: "BL", "GL" or "SM".
    QString cFisTuru;
    EditorOpener openEditor;

    /// Reads the kind's templates; with none, writes its defaults and reads again.
    void sorguac();
    platform::QueryDataset &templates() const;
    /// The FISNO of the focused template; 0 without one.
    double selected() const;

    void tbDuzenleClick();
    void tbEkleClick();
    void tbKopyalaClick();
    void tbIptalClick();

    framework::DataGrid *cxGrid1;
    QAction *tbDuzenle;
    QAction *tbEkle;
    QAction *tbKopyala;
    QAction *tbIptal;
    QAction *tbCikis;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// mhMalitabloListesiAc: the list of the templates of `kind`, modal, freed
/// when it closes.
void mhMalitabloListesiAc(core::Session &session, const QString &kind);

} // namespace vexa::ledger::statements
