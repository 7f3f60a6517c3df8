/*
 * Wraps a base style, Fusion when none is given, and scales a few parts per widget by the factor
 * read from the widget's scale property. Indicator sizes and the check-box label spacing are
 * multiplied directly in pixelMetric. Spin boxes instead get a copy of their option whose font
 * metrics report a resolution multiplied by the scale, and the base style sizes its buttons and
 * arrows from that. While such a spin box is drawn, a flag marks the option as already scaled, so
 * the base style's own nested calls into subControlRect pass through instead of being scaled a
 * second time.
 */
#include "gui/ScaledStyle.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace varo {

ScaledStyle::ScaledStyle(QStyle* base)
    : QProxyStyle(base ? base : QStyleFactory::create("Fusion")) {}

// A missing widget, a missing or non-numeric property, and zero, negative, NaN or infinite values
// all give 1.0, which leaves the base style's output unchanged.
double ScaledStyle::scaleOf(const QWidget* widget) {
    if (!widget) return 1.0;
    bool ok = false;
    const double scale = widget->property(kScaleProperty).toDouble(&ok);
    return ok && scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
            // Rounds to the nearest pixel: a 13-pixel indicator at scale 1.5 gives 19.5, which
            // becomes 20.
            return static_cast<int>(std::lround(base * scaleOf(widget)));
        default:
            return base;
    }
}

namespace {

// A device that only reports a resolution: font metrics made for it carry that resolution,
// from which the base style takes the size of its spin-box buttons and arrows.
class ResolutionDevice : public QPaintDevice {
  public:
    explicit ResolutionDevice(int dpi) : dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

  protected:
    // Only the resolution queries carry the scaled value; the pixel ratio is 1, so nothing but the
    // dpi changes what the base style derives.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return dpi_;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Reports the ratio of 1 in the fixed-point unit QPaintDevice uses for the scaled
                // query.
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 1;
        }
    }

  private:
    int dpi_;
};

// The spin box's option as the base style would see it at the widget's scale.
QStyleOptionSpinBox scaledSpinBox(const QStyleOptionComplex* option, const QWidget* widget,
                                  double scale) {
    QStyleOptionSpinBox scaled;
    // A complex option that is no spin-box option keeps only its complex part, and the spin-box
    // fields stay at their defaults.
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option))
        scaled = *spin;
    else
        static_cast<QStyleOptionComplex&>(scaled) = *option;
    // A 96 dpi font at scale 1.25 gives a device of 120 dpi.
    const ResolutionDevice device(
        static_cast<int>(std::lround(option->fontMetrics.fontDpi() * scale)));
    scaled.fontMetrics = QFontMetrics(widget->font(), &device);
    return scaled;
}

}  // namespace

QRect ScaledStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl sub, const QWidget* widget) const {
    const double scale = scaleOf(widget);
    // Unscaled widgets, other controls, and calls made from inside the scaled draw below all take
    // the base path unchanged.
    if (control != CC_SpinBox || scale == 1.0 || inScaledSpinBox_)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QStyleOptionSpinBox scaled = scaledSpinBox(option, widget, scale);
    return QProxyStyle::subControlRect(control, &scaled, sub, widget);
}

void ScaledStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    const double scale = scaleOf(widget);
    if (control != CC_SpinBox || scale == 1.0 || inScaledSpinBox_) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QStyleOptionSpinBox scaled = scaledSpinBox(option, widget, scale);
    // The base style asks for the buttons' places with the scaled option already.
    inScaledSpinBox_ = true;
    QProxyStyle::drawComplexControl(control, &scaled, painter, widget);
    inScaledSpinBox_ = false;
}

}  // namespace varo
