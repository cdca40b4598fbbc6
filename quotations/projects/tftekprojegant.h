#pragma once

#include <QWidget>

#include <memory>

class QToolButton;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

class GanttChart;

/// "Gantt Grafik": the steps of a project card drawn as a Gantt chart
/// ("Proje Aşamaları"), following the card's steps as they change, saved
/// or not; zoom, scroll and landscape printing.
class Tftekprojegant final : public QWidget
{
public:
    /// `steps` (the card's, TEKPROJEH fields) must outlive the window.
    Tftekprojegant(core::Session &session, platform::Dataset &steps, QWidget *parent = nullptr);
    ~Tftekprojegant() override;

    GanttChart &chart() const;
    /// The bars read again from the steps.
    void refreshBars();

    void sbYakinlastirClick();
    void sbUzaklastirClick();
    void sbNormalClick();
    /// The arrows: the first and fourth move the time axis by +10 % and
    /// −10 %, the third and second the rows' axis by +10 % and −10 %.
    void sbKaydir(int button);
    void sbYazdirClick();

    QToolButton *sbYakinlastir;
    QToolButton *sbUzaklastir;
    QToolButton *sbNormal;
    QToolButton *sbKaydir1;
    QToolButton *sbKaydir2;
    QToolButton *sbKaydir3;
    QToolButton *sbKaydir4;
    QToolButton *sbYazdir;
    QToolButton *sbCikis;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the view on a project card's steps (a child window).
Tftekprojegant *tekprojeGantAc(core::Session &session, platform::Dataset &steps);

} // namespace vexa::quotations
