/*
 * Answers once per process, from a non-empty DISPLAY variable, whether a desktop can be used, and
 * then replaces Xlib's exiting error handler with one that ignores errors.
 */
#include "DesktopSupport.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace korvane::test
{
namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

bool canUseDesktop()
{
    static const bool usable = []
    {
        const auto* display = std::getenv ("DISPLAY");

        if (display == nullptr || *display == 0)
            return false;

        XSetErrorHandler (ignoreXError);
        return true;
    }();

    return usable;
}

} // namespace korvane::test
