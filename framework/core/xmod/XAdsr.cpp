/*
 * Compiles the envelope once for this family, matching the extern declaration.
 */
#include "core/xmod/XAdsr.h"
#include "core/xmod/XAdsrTDefinitions.h"

namespace korvane
{

template class XAdsrT<::core_family::Modulator, ohm::mppi::core_family::TimeUnit>;

} // namespace korvane
