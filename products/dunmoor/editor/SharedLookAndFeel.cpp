/*
 * Hands one look-and-feel object to all living shares through a process-wide holder.
 */
#include "dunmoor/editor/SharedLookAndFeel.h"

namespace Dunmoor::LookAndFeel
{
namespace
{
    struct Holder
    {
        juce::SpinLock lock;
        // Weak, so the holder alone does not keep the object alive.
        std::weak_ptr<Global> global;
    };

    Holder& holder()
    {
        static Holder instance;
        return instance;
    }
} // namespace

SharedLookAndFeel::SharedLookAndFeel()
{
    {
        auto& h = holder();
        const juce::SpinLock::ScopedLockType lock (h.lock);
        // Null before the first share and again after the last has gone; either way a new object
        // is made.
        share = h.global.lock();

        if (share == nullptr)
        {
            share = std::make_shared<Global>();
            h.global = share;
        }
    }

    juce::LookAndFeel::setDefaultLookAndFeel (share.get());
}

SharedLookAndFeel::~SharedLookAndFeel()
{
    auto& h = holder();
    const juce::SpinLock::ScopedLockType lock (h.lock);

    // Read under the lock, so no other share can be taken between this test and the reset.
    if (share.use_count() == 1)
    {
        // A menu still open would go on drawing with the look-and-feel about to be freed.
        juce::PopupMenu::dismissAllActiveMenus();

        if (&juce::LookAndFeel::getDefaultLookAndFeel() == share.get())
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    share.reset();
}

} // namespace Dunmoor::LookAndFeel
