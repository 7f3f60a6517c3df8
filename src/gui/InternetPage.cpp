/*
 * Builds the internet options page with widgets at fixed positions, binding the temp-file, proxy,
 * server and URL fields to the form's strings through the page's FormBinding. The server field
 * also runs ServerURLEditExit when editing finishes, and refresh shows the form's ServerURLMessage
 * in the red line beneath it. Each link label runs Label52Click with its own text. The URL field
 * is hidden and disabled but stays bound, so refreshes keep it in line with the form.
 */
#include "gui/InternetPage.h"

#include "gui/ClickableLabel.h"
#include "gui/WidgetFactory.h"

namespace varo {
namespace {

ClickableLabel* linkLabel(QWidget* page, const char* name, const QString& address,
                          const QRect& at) {
    auto* link = new ClickableLabel(address, page);
    link->setObjectName(name);
    link->setGeometry(at);
    link->setCursor(Qt::PointingHandCursor);
    // StrongFocus lets Tab and a click reach the label; the address itself is its accessible name,
    // shown in blue and underlined.
    link->setFocusPolicy(Qt::StrongFocus);
    link->setAccessibleName(address);
    link->setAccessibleDescription("Verweis");
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 204));
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    return link;
}

}  // namespace

InternetPage::InternetPage(TForm1& form, FormBinding<TForm1>::Runner runner)
    : FormPage("TabSheet3", form, std::move(runner)) {
    QWidget* page = this;

    widgets::label(page, "Label12", "Temp-Datei für Internetabruf", {12, 14, 200, 20});
    bind().edit(
        widgets::edit(page, "FileNameEdit", "Temp-Datei für Internetabruf", {220, 12, 280, 22}),
        form.FileNameEdit);
    widgets::label(page, "Label10", "Proxy-Server", {12, 44, 200, 20});
    bind().edit(widgets::edit(page, "ProxyHostEdit", "Proxy-Server", {220, 42, 280, 22}),
                form.ProxyHostEdit);
    widgets::label(page, "Label11", "Porxy-Port", {12, 74, 200, 20});
    bind().edit(widgets::edit(page, "ProxyPortEdit", "Porxy-Port", {220, 72, 80, 22}),
                form.ProxyPortEdit);
    // The results server: the address is taken when the field is left or Enter is pressed;
    // the line below says why an address is refused.
    widgets::label(page, "LabelServerURL", "Ergebnis-Server", {12, 104, 200, 20});
    auto* server = widgets::edit(page, "ServerURLEdit", "Ergebnis-Server", {220, 102, 280, 22});
    bind().edit(server, form.ServerURLEdit);
    // The lambdas capture the form by pointer rather than through the binding, so the form must
    // outlive this page.
    TForm1* target = &form;
    // editingFinished fires when the field loses focus or Enter is pressed; the binding has
    // already copied every edit into the form, so the handler sees the full address.
    connect(server, &QLineEdit::editingFinished, this,
            [this, target] { run([target] { target->ServerURLEditExit(); }); });
    serverMessage_ =
        widgets::valueLabel(page, "LabelServerURLMessage", "Ergebnis-Server", {12, 126, 490, 20});
    QPalette warning = serverMessage_->palette();
    // The message line's text is shown in red.
    warning.setColor(QPalette::WindowText, QColor(204, 0, 0));
    serverMessage_->setPalette(warning);

    struct Link {
        const char* introName;
        const char* intro;
        const char* linkName;
        const char* address;
    };
    const Link links[] = {
        {"Label51", "Updates und die neueste Version gibt es bei:", "Label52",
         "https://www.morvelt.example/varo"},
        {"Label53", "Die aktuellen Ziehungen und Quoten finden unter:", "Label54",
         "https://www.lotterien.at"},
        {"Label55", "Für Gewinner: Morvelts Lotto-Verwalter hält Ihre Gewinne im Blick.", "Label56",
         "https://www.morvelt.example/lotto"},
    };
    // Each entry takes 56 pixels: its introduction at y and its link 20 pixels below.
    int y = 152;
    for (const Link& l : links) {
        widgets::label(page, l.introName, QString::fromUtf8(l.intro), {12, y, 490, 20});
        auto* link =
            linkLabel(page, l.linkName, QString::fromUtf8(l.address), {12, y + 20, 490, 20});
        // Every link runs the same Label52Click; the label's text is read at click time and passed
        // along, so the handler gets the address that was clicked.
        connect(link, &ClickableLabel::clicked, this, [this, target, link] {
            run([target, link] { target->Label52Click(link->text().toStdString()); });
        });
        y += 56;
    }

    auto* sourceLabel =
        widgets::label(page, "Label21", "Internetquelle für Lottozahlenabruf", {12, 300, 200, 20});
    // Hidden and disabled, yet still bound below, so the form's URLEdit keeps its value and
    // refreshes reach the field.
    sourceLabel->setVisible(false);
    auto* urlEdit =
        widgets::edit(page, "URLEdit", "Internetquelle für Lottozahlenabruf", {220, 298, 280, 22});
    urlEdit->setEnabled(false);
    urlEdit->setVisible(false);
    bind().edit(urlEdit, form.URLEdit);
}

void InternetPage::refresh(FormPart part) {
    refreshBound(part);
    // The server message is not a bound control, so it is set here for the same parts refreshBound
    // handles.
    if (part == FormPart::All || part == FormPart::Options)
        serverMessage_->setText(QString::fromStdString(form().ServerURLMessage));
}

}  // namespace varo
