/*
 * Creates each control with the given parent and gives it its name and design rectangle through
 * one shared helper. Each kind then sets its accessible name, tool tip or format. Every label is
 * made through plainLabel, so no label text is read as markup.
 */
#include "gui/WidgetFactory.h"

namespace varo::widgets {
namespace {

template <typename W>
W* placed(W* widget, const char* name, const QRect& at) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(at);
    return widget;
}

}  // namespace

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& at,
                    const QString& hint) {
    auto* b = placed(new QPushButton(caption, parent), name, at);
    // Drops the mnemonic marker from the spoken name: "&Schließen" becomes "Schließen".
    b->setAccessibleName(QString(caption).remove('&'));
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

QToolButton* imageButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint,
                         const QRect& at) {
    auto* b = placed(new QToolButton(parent), name, at);
    b->setIcon(icon);
    // The icon is 6 pixels smaller in each direction than the button: a 26x26 button shows a 20x20
    // icon.
    b->setIconSize(at.size() - QSize(6, 6));
    // Auto-raise keeps the button flat until the mouse is over it.
    b->setAutoRaise(true);
    b->setToolTip(hint);
    // The hint serves as both tool tip and accessible name, since the button has no caption.
    b->setAccessibleName(hint);
    return b;
}

QLabel* plainLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& at) {
    auto* l = placed(plainLabel(parent), name, at);
    l->setText(text);
    return l;
}

QLabel* valueLabel(QWidget* parent, const char* name, const QString& description, const QRect& at) {
    auto* l = placed(plainLabel(parent), name, at);
    l->setAccessibleDescription(description);
    return l;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QRect& at) {
    auto* c = placed(new QCheckBox(caption, parent), name, at);
    c->setAccessibleName(caption);
    return c;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& accessibleName, const QRect& at) {
    auto* e = placed(new QLineEdit(parent), name, at);
    e->setAccessibleName(accessibleName);
    return e;
}

QSpinBox* spinBox(QWidget* parent, const char* upDownName, const char* editName,
                  const QString& accessibleName, const QRect& at, QSpinBox* made) {
    // A spin box supplied from outside is moved under the parent before being named and placed,
    // just like a new one.
    if (made) made->setParent(parent);
    auto* s = placed(made ? made : new QSpinBox(parent), upDownName, at);
    s->setAccessibleName(accessibleName);
    s->setAlignment(Qt::AlignRight);
    // The spin box's inner field gets the edit name; if no line edit child is found, nothing is
    // renamed.
    if (auto* field = s->findChild<QLineEdit*>())
        field->setObjectName(QString::fromLatin1(editName));
    return s;
}

QDateEdit* datePicker(QWidget* parent, const char* name, const QString& accessibleName,
                      const QRect& at) {
    auto* d = placed(new QDateEdit(parent), name, at);
    d->setAccessibleName(accessibleName);
    d->setCalendarPopup(true);
    // Shows a two-digit day, a two-digit month and a four-digit year, separated by dots.
    d->setDisplayFormat("dd.MM.yyyy");
    return d;
}

}  // namespace varo::widgets
