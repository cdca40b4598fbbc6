/*
 * Takes three titles and a copy count and shows the box labels made from them in a report preview.
 * stokkolietiketAc builds the form, fills the titles from a BoxLabelOpening and hands it over as a
 * child window. The titles stay editable after that: the list button reads the fields again at
 * each click, so the preview follows what is typed, not what the opener passed.
 */
#include "stock/barcodes/tfstokkolietiket.h"

#include "core/openers/openerarguments.h"
#include "framework/forms/windowhost.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/controlevent.h"
#include "stock/barcodes/barcodelabels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

Tfstokkolietiket::Tfstokkolietiket(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(u"fstokkolietiket"_s);
    setWindowTitle(u"Koli Etiketi"_s);
    // Closing destroys the form, so the pointer that stokkolietiketAc returns must not be used
    // once the window is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    // Object names and captions count from 1 while the array counts from 0: edtBaslik[0] is named
    // edtBaslik1 and takes cBaslik1.
    for (std::size_t i = 0; i < edtBaslik.size(); ++i) {
        edtBaslik[i] = new QLineEdit(this);
        edtBaslik[i]->setObjectName(u"edtBaslik%1"_s.arg(i + 1));
        // The limit also holds for text set by code, so a longer title from the opener is cut to
        // 100 characters.
        edtBaslik[i]->setMaxLength(100);
        fields->addRow(u"Başlık %1"_s.arg(i + 1), edtBaslik[i]);
    }
    edtKopya = new QLineEdit(u"1"_s, this);
    edtKopya->setObjectName(u"edtKopya"_s);
    fields->addRow(u"Kopya Adedi"_s, edtKopya);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    btnListe = new QPushButton(u"     Liste     "_s, this);
    btnListe->setObjectName(u"btnListe"_s);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    btnCikis->setObjectName(u"btnCikis"_s);
    buttons->addStretch();
    buttons->addWidget(btnListe);
    buttons->addWidget(btnCikis);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(btnListe, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnListeClick(); }); });
    connect(btnCikis, &QPushButton::clicked, this, [this] { btnCikisClick(); });
}

void Tfstokkolietiket::btnListeClick()
{
    const BoxTitles titles{edtBaslik[0]->text(), edtBaslik[1]->text(), edtBaslik[2]->text()};
    // The copy count goes on as typed text; nothing here checks that it is a number, so
    // boxLabelPages has to deal with blank or non-numeric input. The preview is non-modal, which
    // leaves this window usable for another run.
    framework::showReportPreview(boxLabelPages(m_session, titles, edtKopya->text()), framework::PreviewMode::NonModal,
                                 this);
}

void Tfstokkolietiket::btnCikisClick()
{
    close();
}

BoxLabelOpening BoxLabelOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(BoxLabelOpening{.cBaslik1 = a.text(u"cBaslik1"_s),
                                     .cBaslik2 = a.text(u"cBaslik2"_s),
                                     .cBaslik3 = a.text(u"cBaslik3"_s)});
}

Tfstokkolietiket *stokkolietiketAc(core::Session &session, const BoxLabelOpening &opening)
{
    auto *form = new Tfstokkolietiket(session);
    // The titles are set before the window is opened, so it comes up already filled.
    form->edtBaslik[0]->setText(opening.cBaslik1);
    form->edtBaslik[1]->setText(opening.cBaslik2);
    form->edtBaslik[2]->setText(opening.cBaslik3);
    framework::openChildWindow(form);
    return form;
}

} // namespace vexa::stock
