#pragma once

#include <QAbstractButton>

namespace varo {

// A tip's row label: looks like a label whose font colour is the tip's mark, and works like a
// check button, so that the keyboard (Tab, then Space or Enter) and assistive technology
// (press and toggle actions, the checked state) can mark a tip as the mouse can.
class TipMarkLabel : public QAbstractButton {
    Q_OBJECT
  public:
    TipMarkLabel(const QString& text, QWidget* parent);

    QSize sizeHint() const override;

    // Makes assistive technology see row labels as check buttons with press and toggle
    // actions; once per program.
    static void installAccessibility();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace varo
