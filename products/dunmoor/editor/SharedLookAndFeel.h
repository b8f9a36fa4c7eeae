#pragma once

#include "dunmoor/widgets/GlobalLookAndFeel.h"

#include <memory>

namespace Dunmoor::LookAndFeel
{

/** One editor's share of the process-wide look-and-feel, made the desktop default while it
    lives. Every editor of the process holds the same object, created by the first and freed
    with the last; the last share first closes any open menu and takes it off the desktop, so
    nothing on the desktop is left drawing with a freed look-and-feel. Message thread (the holder itself is guarded by a
    spin lock, as hosts may open editors in any order). */
class SharedLookAndFeel
{
public:
    SharedLookAndFeel();
    ~SharedLookAndFeel();

    Global& get() const noexcept { return *share; }

private:
    std::shared_ptr<Global> share;

    JUCE_DECLARE_NON_COPYABLE (SharedLookAndFeel)
};

} // namespace Dunmoor::LookAndFeel
