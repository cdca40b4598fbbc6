#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::core {
struct OpenerCall;
}
namespace vexa::framework {
class DbRichEdit;
class RichTextBar;
} // namespace vexa::framework

namespace vexa::quotations {

/// The description-text library ("Teklif Açıklama"): the named rich texts
/// of TEKLIFNOT that documents copy into their descriptions, on screen
/// "0155". Below the screen's items the text (YAZI) is edited with its
/// formatting in an editor that fills the entry page, made by MasterShow.
class TfTeklifNot final : public framework::TfBaseFormDBM
{
public:
    explicit TfTeklifNot(core::Session &session, QWidget *parent = nullptr);
    ~TfTeklifNot() override;

    void MasterShow() override;
    /// The editor keeps the entry page's width less 2 and its height less
    /// 40 as the page is resized.
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *pnlYazi;
    framework::DbRichEdit *YAZI;
    framework::RichTextBar *YaziBar;

private:
    void placeEditor();
};

/// How the menu opens the library: under the module right `cModul`
/// ("M_TEKLIFNOT" for the quotations' menu code, "M_SIPNOT" for the
/// orders').
struct TextLibraryOpening
{
    QString cModul{};

    static TextLibraryOpening fromCall(const core::OpenerCall &call);
};

/// Opens the library (`teklifnotAc`) on its list.
TfTeklifNot *teklifnotAc(core::Session &session, const TextLibraryOpening &opening);

} // namespace vexa::quotations
