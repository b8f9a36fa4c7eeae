/*
 * Instantiates the envelope for Tarnex once, matching the header's extern template declaration.
 */
#include "tarnex/framework/xmod/XAdsr.h"
#include "core/xmod/XAdsrTDefinitions.h"

namespace korvane
{

template class XAdsrT<::tarnex_family::Modulator, ohm::mppi::tarnex_family::TimeUnit>;

} // namespace korvane
