// Field texts of the dialogs.
#include "app/dialog_texts.h"

#include "platform/c_numbers.h"

namespace vantor {

// Holds the lookups of an open dialog's controls and the conversions between numbers and edit
// text. A control without an entry reads as empty text or unchecked, and the lookup adds nothing
// to the maps. Lengths are divided by the pulse factor for display and multiplied by it on
// reading.
const std::string& DialogForm::Text(int control) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kEmpty;
    const auto it = Texts.find(control);
    return it == Texts.end() ? kEmpty : it->second;
}

bool DialogForm::Checked(int control) const
{
    const auto it = Checks.find(control);
    return it != Checks.end() && it->second;
}

std::string RealText(double value) { return Format("%g", value); }

std::string IntegerText(std::int32_t value) { return Format("%d", static_cast<int>(value)); }

std::string HexText(std::int32_t value) { return Format("%X", static_cast<unsigned>(value)); }

// %g keeps six significant digits: 1234567 pulses at 1000 per mm show as 1234.57, which reads back
// as 1234570.
std::string MillimetreText(double pulses, double pulsesPerMm) { return RealText(pulses / pulsesPerMm); }

double PulsesFromMillimetreText(std::string_view text, double pulsesPerMm) { return Atof(text) * pulsesPerMm; }

std::int32_t ReadHex(std::string_view text)
{
    std::uint32_t total = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        // Small letters end the number too: "1a" gives 1, while Capitals first makes it "1A", 26.
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            break;
        total = total * 16u + digit;  // unsigned: wraps around at 32 bits as the mask word does
    }
    return static_cast<std::int32_t>(total);
}

std::string Capitals(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace vantor
