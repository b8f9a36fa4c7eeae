#pragma once

#include "core/xmod/XAdsrT.h"
#include "tarnex/framework/family/TarnexFamily.h"
#include "tarnex/framework/tempo/TimeUnit.h"
#include "tarnex/framework/xmod/Modulator.h"

namespace korvane
{
inline namespace tarnex_family
{

/** Tarnex's envelope: the framework's envelope over Tarnex's modulator base, which keeps a
    binding per sub-parameter, and Tarnex's tempo unit. */
using XAdsr = XAdsrT<::tarnex_family::Modulator, ohm::mppi::tarnex_family::TimeUnit>;

} // inline namespace tarnex_family

extern template class XAdsrT<::tarnex_family::Modulator, ohm::mppi::tarnex_family::TimeUnit>;

} // namespace korvane
