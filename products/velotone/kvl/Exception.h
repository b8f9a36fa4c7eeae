#pragma once

#include "core/container/Exception.h"

namespace kvl
{
// The earlier readers throw the framework's one error type.
using Exception = korvane::kvl::Exception;
namespace errorCodes = korvane::kvl::errorCodes;
} // namespace kvl
