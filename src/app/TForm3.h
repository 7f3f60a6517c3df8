#pragma once

#include <array>
#include <optional>
#include <string>

#include "common/DateSerial.h"

#include "common/Controls.h"
#include "history/DrawRecord.h"

namespace varo {

// The dialog's date picker takes whole days from 01.01.1900 to 31.12.9999.
double drawEntryEarliestDate();
double drawEntryLatestDate();

// The draw entry dialog as plain state: a date picker, six number spin boxes, the bonus
// number's spin box and the eighth byte's, which the main window hides. The view shows these
// fields modally and writes the user's choices back into them.
class TForm3 {
  public:
    enum class ModalResult { None, Ok, Abort, Cancel };

    TForm3();

    // Presets the date and the spin boxes from the last stored draw and hides the eighth
    // byte's controls, so that byte is carried over unseen.
    void presetFrom(const DrawRecord& last);

    // The draw as entered: the picker's day, spin boxes 1..6 sorted ascending, the bonus
    // number and the eighth byte. Only spin-box positions, so every byte lies in its range.
    DrawRecord drawRecord() const;

    std::string Caption = "Zahlen der Ziehung eingeben";
    int Left = 366;
    int Top = 250;
    int ClientWidth = 455;
    int ClientHeight = 86;
    std::string FontName = "Arial";
    int FontHeight = 11;  // pixels

    DatePicker DateTimePicker1;
    // UpDown1..UpDown6 the numbers, UpDown7 the bonus number, UpDown8 the eighth byte;
    // index 0 is unused. Each is bound to the edit field of the same number.
    std::array<SpinBox, 9> UpDown{};

    std::string Label1 = "Z:";  // red, bold
    std::string Label2 = "S:";  // red, bold
    bool Label2Visible = true;
    bool Edit8Visible = true;
    bool UpDown8Visible = true;

    std::string BitBtn1 = "Abbrechen";  // closes with Abort
    std::string BitBtn2 = "OK";         // closes with Ok

    // The texts of the number fields Edit1..Edit7 as typed when OK is pressed (index 0 is
    // unused): a number outside its range is reported, not changed. Nothing stands for the
    // spin box's position.
    std::array<std::optional<std::string>, 8> EditText{};
    // The last day a draw may carry: a draw takes place before it can be entered.
    double latestDrawDate = drawEntryLatestDate();
    // What OK found wrong, and where: 1..7 the number fields, 0 the date.
    std::string ErrorText;
    int ErrorField = 0;

    // "OK": when the date and the typed numbers make a draw (every number from 1 to 45, the
    // six all different, the bonus number not among them, the date not after latestDrawDate)
    // the numbers go into the spin boxes and the dialog may close with Ok: true. Otherwise
    // ErrorText names the field and what is wrong, and the dialog stays open with what was
    // typed: false.
    bool BitBtn2Click();

    // How the dialog was closed; set by whoever shows it.
    ModalResult modalResult = ModalResult::None;
};

// Shows the draw entry dialog modally and writes the user's choices into its fields. True
// when it was closed with OK; the view sets its modalResult.
class DrawEntryView {
  public:
    virtual ~DrawEntryView() = default;
    virtual bool showDrawEntry(TForm3& dialog) = 0;
};

}  // namespace varo
