/*
 * Asks for the dictionary field of one grid column and, if ticked, a new value for its cells. The
 * constructor fills the field list from the database and wires the buttons. Nothing is applied
 * here: the outcome stays in FcFieldName, chkChangeValue and edtYeniDeger for the code that opened
 * the dialog.
 */
#include "edocuments/excelimport/tfexcel2vexacoledit.h"

#include "core/session/session.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

Tfexcel2vexaColEdit::Tfexcel2vexaColEdit(core::Session &session, const QString &table, const QString &field,
                                         QWidget *parent)
    : QDialog(parent)
    , FcTblName(table)
    , FcFieldName(field)
    , edtAlanAdi(new QComboBox(this))
    , chkChangeValue(new QCheckBox(u"Değerleri Değiştir"_s, this))
    , edtYeniDeger(new QLineEdit(this))
    , btnTamam(new QPushButton(u"Tamam"_s, this))
    , btnCikis(new QPushButton(u"Çıkış"_s, this))
{
    setWindowTitle(u"Sütun Düzelt"_s);
    // Editable, so a field name that the dictionary query does not return can still be shown and
    // typed.
    edtAlanAdi->setEditable(true);
    platform::Query fields(session.DBConn, u"SELECT SADI FROM YSAHA WHERE DOSYA = :DOSYA ORDER BY SADI"_s);
    fields.exec({{u"DOSYA"_s, FcTblName}});
    while (fields.next())
        edtAlanAdi->addItem(fields.text(u"SADI"_s).trimmed());
    // Set after the list is filled, because the first item added to an empty combo box becomes its
    // current text.
    edtAlanAdi->setCurrentText(FcFieldName);
    chkChangeValue->setChecked(false);
    // setChecked does not emit clicked, so the starting state is set here by hand.
    edtYeniDeger->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(u"Alan Adı"_s, edtAlanAdi);
    form->addRow(QString(), chkChangeValue);
    form->addRow(u"Yeni Değer"_s, edtYeniDeger);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnCikis);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(chkChangeValue, &QCheckBox::clicked, this, &Tfexcel2vexaColEdit::chkChangeValueClick);
    connect(btnTamam, &QPushButton::clicked, this, [this] {
        // Stored before accept() closes the dialog; Çıkış leaves the name passed in unchanged.
        FcFieldName = edtAlanAdi->currentText().trimmed();
        accept();
    });
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfexcel2vexaColEdit::chkChangeValueClick()
{
    edtYeniDeger->setEnabled(chkChangeValue->isChecked());
}

} // namespace vexa::edocuments
