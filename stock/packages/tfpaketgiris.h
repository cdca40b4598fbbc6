#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace vexa::core {
class Session;
}

namespace vexa::stock {

class DocumentLineSink;

/// "Stok Paket Seçimi": the package cards in a list; the one chosen adds
/// its components to the calling document as lines (addPackageLines).
class Tfpaketgiris final : public QDialog
{
public:
    /// `sink` is the calling document's; without one nothing is added.
    Tfpaketgiris(core::Session &session, DocumentLineSink *sink, QWidget *parent = nullptr);

    /// "     Tamam      " and a double click: the chosen package into the
    /// document, then the picker closes.
    void btnTamamClick();

    QTreeWidget *lstPaket;
    QPushButton *btnTamam;
    QPushButton *btnCikis;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    core::Session &m_session;
    DocumentLineSink *m_sink;
};

/// Shows the package picker modally over `parent` for the document of
/// `sink`.
void paketgirisAc(core::Session &session, DocumentLineSink *sink, QWidget *parent);

} // namespace vexa::stock
