#pragma once
#include "support/MessagePump.h"
