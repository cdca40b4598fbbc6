#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// "Sütun Düzelt": the field of one column of the import's grid, chosen
/// among the target's dictionary fields, and with "Değerleri Değiştir" a
/// value for every cell of the column.
class Tfexcel2vexaColEdit : public QDialog
{
public:
    Tfexcel2vexaColEdit(core::Session &session, const QString &table, const QString &field, QWidget *parent = nullptr);

    /// The target table.
    QString FcTblName;
    /// The field of the column being edited.
    QString FcFieldName;

    QComboBox *edtAlanAdi;
    QCheckBox *chkChangeValue;
    QLineEdit *edtYeniDeger;
    QPushButton *btnTamam;
    QPushButton *btnCikis;

    void chkChangeValueClick();
};

} // namespace vexa::edocuments
