#pragma once
// The traffic list's scroll bar. A list that grows by many rows a second changes the bar's
// range at every frame, but once the slider is at its smallest (or does not move) the bar
// looks the same: a range change repaints it only when its look changes, that is the slider's
// place and size, or whether it is at either end.
#include <QRect>
#include <QScrollBar>

class listscrollbar : public QScrollBar {
public:
    explicit listscrollbar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct look {
        QRect slider;
        bool atminimum = false, atmaximum = false, empty = false;
        bool operator==(const look& o) const {
            return slider == o.slider && atminimum == o.atminimum && atmaximum == o.atmaximum && empty == o.empty;
        }
    };
    look current() const;
    look painted_;
    bool everpainted_ = false;
};
