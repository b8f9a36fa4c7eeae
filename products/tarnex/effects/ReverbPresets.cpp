/*
 * Builds each preset's XML text by pairing ids[k] with values[n][k], so the shared column order
 * alone ties a number to its setting.
 */
#include "tarnex/effects/ReverbPresets.h"

#include <array>

namespace Tarnex::ReverbPresets
{

namespace
{

// Reordering or inserting an id here means the same change in every row of `values`.
constexpr std::array<const char*, 7> ids { "ReverbPredelay", "ReverbSize", "ReverbDecay", "ReverbModFreq",
                                           "ReverbModDepth", "ReverbDamping", "ReverbMix" };

// The values as the documents spell them, in the order of `ids`.
constexpr std::array<std::array<const char*, 7>, count> values { {
    { "0.07999999821186066", "0.0", "0.429999977350235", "1.919999957084656", "0.3499999940395355",
      "0.2799999713897705", "0.5" },
    { "0.0", "0.199999988079071", "0.3599999845027924", "0.7099999785423279", "0.2800000011920929",
      "-0.2800000309944153", "0.5" },
    { "0.07999999821186066", "0.6100000143051147", "0.449999988079071", "1.409999966621399", "0.25",
      "-0.4800000190734863", "0.4899999797344208" },
    { "0.09999999403953552", "0.699999988079071", "0.5899999737739563", "1.079999923706055", "0.2800000011920929",
      "0.2099999189376831", "0.4799999892711639" },
    { "0.01999999955296516", "0.3499999940395355", "0.9799999594688416", "2.43999981880188", "0.1499999910593033",
      "-0.2100000381469727", "0.5099999904632568" },
} };

} // namespace

juce::String document (int n)
{
    // Guards the table index below.
    if (n < 0 || n >= count)
        return {};

    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<savedParams>\r\n");

    // For n = 1 and k = 1 this writes ReverbSize with 0.199999988079071. The numbers are stored as
    // text and copied digit for digit, and they hold no character that XML would need escaped.
    for (size_t k = 0; k < ids.size(); ++k)
        text << "  <PARAM id=\"" << ids[k] << "\" value=\"" << values[static_cast<size_t> (n)][k] << "\"/>\r\n";

    return text + "</savedParams>\r\n";
}

} // namespace Tarnex::ReverbPresets
