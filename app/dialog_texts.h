// The texts of a dialog's fields: how numbers are shown in their edits and read back from them,
// whatever the process locale says.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vantor {

// One labelled control of a dialog, by its control number. `Unit` is the unit label beside the
// edit; empty when the control has none (a check box, say).
struct DialogField {
    int Control = 0;
    std::string_view Label;
    std::string_view Unit;
};

// What a dialog's controls hold while it is open: the edits' texts and the check boxes' states,
// by control number. The record changes only when the dialog is confirmed.
struct DialogForm {
    std::map<int, std::string> Texts;
    std::map<int, bool> Checks;

    const std::string& Text(int control) const;
    bool Checked(int control) const;
};

std::string RealText(double value);        // "%g"
std::string IntegerText(std::int32_t value);  // "%d"
std::string HexText(std::int32_t value);   // "%X" of the word's 32 bits

// A value kept in pulses, shown in millimetres: pulses ÷ pulses per millimetre, "%g".
std::string MillimetreText(double pulses, double pulsesPerMm);
// A typed millimetre value stored in pulses: atof(text) × pulses per millimetre.
double PulsesFromMillimetreText(std::string_view text, double pulsesPerMm);

// Hexadecimal reading of a level mask: digits 0-9 and capitals A-F from the first character,
// total × 16 + digit in 32-bit arithmetic that wraps around; the first other character ends the
// number. "" gives 0, "1A2G" gives 0x1A2, "FFFFFFFF" gives -1.
std::int32_t ReadHex(std::string_view text);

// The text with its ASCII letters turned into capitals, as the edits of the masks type them.
std::string Capitals(std::string_view text);

} // namespace vantor
