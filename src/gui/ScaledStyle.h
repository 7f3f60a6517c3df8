#pragma once

#include <QProxyStyle>

namespace varo {

// The application's style, with check-box indicators and spin-box buttons grown or shrunk by
// the scale factor a widget carries (set by the page scaler), so that they keep their size in
// proportion to the scaled texts. Widgets without a factor look as the base style draws them.
class ScaledStyle : public QProxyStyle {
  public:
    static constexpr const char* kScaleProperty = "varoScale";

    explicit ScaledStyle(QStyle* base = nullptr);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;

    static double scaleOf(const QWidget* widget);

  private:
    mutable bool inScaledSpinBox_ = false;
};

}  // namespace varo
