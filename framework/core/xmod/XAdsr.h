#pragma once

#include "core/family/CoreFamily.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/Modulator.h"
#include "core/xmod/XAdsrT.h"

namespace korvane
{
inline namespace core_family
{

/** The framework's envelope, over the framework's modulator base and tempo unit. */
using XAdsr = XAdsrT<::core_family::Modulator, ohm::mppi::core_family::TimeUnit>;

} // inline namespace core_family

extern template class XAdsrT<::core_family::Modulator, ohm::mppi::core_family::TimeUnit>;

} // namespace korvane
